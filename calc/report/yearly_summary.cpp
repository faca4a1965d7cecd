#include "calc/report/yearly_summary.h"

#include <algorithm>
#include <array>

#include "calc/report/text_format.h"

namespace {

struct Column {
    const char* label;
    int labelBytes;  // in code page 932
};

constexpr std::array<Column, 5> kColumns{{
    {"年", 2}, {"返済額", 6}, {"元金", 4}, {"利息", 4}, {"年末残高", 8}}};

std::array<std::string, 5> Cells(const YearTotals& totals)
{
    return {std::to_string(totals.year), GroupedYen(totals.payment), GroupedYen(totals.principal),
            GroupedYen(totals.interest), GroupedYen(totals.balance)};
}

}  // namespace

std::vector<YearTotals> YearlySummary(const std::vector<ScheduleRow>& rows)
{
    std::vector<YearTotals> years;
    for (const ScheduleRow& row : rows) {
        if (years.empty() || years.back().year != row.year) {
            years.push_back({row.year, 0, 0, 0, 0});
        }
        YearTotals& totals = years.back();
        totals.payment += row.payment;
        totals.principal += row.principal;
        totals.interest += row.interest;
        totals.balance = row.balance;
    }
    return years;
}

std::string YearlyTable(const std::vector<YearTotals>& years, std::string_view lineEnd)
{
    // A cell is its field between two full-width spaces, four bytes wider
    // than the field; a field leaves its label at least one space each side.
    std::array<int, 5> widths{};
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        widths[i] = kColumns[i].labelBytes - 2;
    }
    for (const YearTotals& totals : years) {
        const std::array<std::string, 5> cells = Cells(totals);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            widths[i] = std::max(widths[i], static_cast<int>(cells[i].size()));
        }
    }

    std::string table;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const int spare = widths[i] + 4 - kColumns[i].labelBytes;
        table += SpaceRun(spare - spare / 2);  // the odd space to the left
        table += kColumns[i].label;
        table += SpaceRun(spare / 2);
        table += '|';
    }
    table += lineEnd;
    for (const YearTotals& totals : years) {
        const std::array<std::string, 5> cells = Cells(totals);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            table += "　";
            table += SpaceRun(widths[i] - static_cast<int>(cells[i].size()));
            table += cells[i];
            table += "　|";
        }
        table += lineEnd;
    }
    return table;
}

std::string YearlyCsv(const std::vector<YearTotals>& years)
{
    std::string csv = "year,payment,principal,interest,balance\r\n";
    for (const YearTotals& totals : years) {
        AppendFormatted(csv, "%d,%d,%d,%d,%d\r\n",
                        {int64_t{totals.year}, totals.payment, totals.principal, totals.interest,
                         int64_t{totals.balance}});
    }
    return csv;
}

std::string YearlyJsonMember(const std::vector<YearTotals>& years)
{
    std::string json = "\"yearly\": [";
    const char* separator = "\n";
    for (const YearTotals& totals : years) {
        json += separator;
        separator = ",\n";
        AppendFormatted(json,
                        "    {\"year\": %d, \"payment\": %d, \"principal\": %d, \"interest\": %d, "
                        "\"balance\": %d}",
                        {int64_t{totals.year}, totals.payment, totals.principal, totals.interest,
                         int64_t{totals.balance}});
    }
    json += "\n  ]";
    return json;
}
