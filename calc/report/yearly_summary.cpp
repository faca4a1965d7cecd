/*
 * Adds up schedule rows into calendar years and writes the years as a text table, CSV or a JSON
 * member. YearlySummary does this for a single loan's rows and CombinedYearlySummary for combined
 * rows, keeping the loans' payments apart too. Both go through the rows once and compare a row's
 * year only with the last entry, so the rows must come in date order. The three writers take plain
 * YearTotals, which CombinedYearTotals extracts from the combined years.
 */
#include "calc/report/yearly_summary.h"

#include "calc/report/text_format.h"

namespace {

// The numbers are display widths, two per full-width character, so "年末残高" takes eight. The order
// must match that of Cells below.
const std::vector<TableCell> kLabels{
    {"年", 2}, {"返済額", 6}, {"元金", 4}, {"利息", 4}, {"年末残高", 8}};

std::vector<TableCell> Cells(const YearTotals& totals)
{
    return {AsciiCell(std::to_string(totals.year)), AsciiCell(GroupedYen(totals.payment)),
            AsciiCell(GroupedYen(totals.principal)), AsciiCell(GroupedYen(totals.interest)),
            AsciiCell(GroupedYen(totals.balance))};
}

}  // namespace

std::vector<YearTotals> YearlySummary(const std::vector<ScheduleRow>& rows)
{
    std::vector<YearTotals> years;
    for (const ScheduleRow& row : rows) {
        // A new year starts when the year changes. Rows of 2025, 2025 and 2026 give two entries; a
        // 2025 row after those would open a second 2025. No rows give no entries.
        if (years.empty() || years.back().year != row.year) {
            years.push_back({row.year, 0, 0, 0, 0});
        }
        YearTotals& totals = years.back();
        totals.payment += row.payment;
        totals.principal += row.principal;
        totals.interest += row.interest;
        // Assigned, not added: rows leaving 300 and then 200 in one year give a balance of 200.
        totals.balance = row.balance;
    }
    return years;
}

std::vector<CombinedYear> CombinedYearlySummary(const std::vector<CombinedRow>& rows)
{
    std::vector<CombinedYear> years;
    for (const CombinedRow& row : rows) {
        if (years.empty() || years.back().totals.year != row.year) {
            years.push_back({{row.year, 0, 0, 0, 0}, {}});
        }
        CombinedYear& year = years.back();
        // Runs over the whole fixed array, as the number of loans is not known here; the sums
        // start from zero through the empty braces above.
        for (std::size_t i = 0; i < kMostLoansTogether; ++i) {
            year.loanPayments[i] += row.loanPayments[i];
        }
        year.totals.payment += row.payment;
        year.totals.principal += row.principal;
        year.totals.interest += row.interest;
        year.totals.balance = row.balance;
    }
    return years;
}

std::vector<YearTotals> CombinedYearTotals(const std::vector<CombinedRow>& rows)
{
    std::vector<YearTotals> totals;
    for (const CombinedYear& year : CombinedYearlySummary(rows)) {
        totals.push_back(year.totals);
    }
    return totals;
}

std::string YearlyTable(const std::vector<YearTotals>& years, std::string_view lineEnd)
{
    std::vector<std::vector<TableCell>> rows;
    for (const YearTotals& totals : years) {
        rows.push_back(Cells(totals));
    }
    return AlignedTable(kLabels, rows, lineEnd);
}

std::string YearlyCsv(const std::vector<YearTotals>& years)
{
    std::string csv = "year,payment,principal,interest,balance\r\n";
    for (const YearTotals& totals : years) {
        AppendFormatted(csv, "%d,%d,%d,%d,%d\r\n",
                        {int64_t{totals.year}, totals.payment, totals.principal, totals.interest,
                         totals.balance});
    }
    return csv;
}

// The member comes without a comma before it, which the caller must write. No years give an empty
// array.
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
                         totals.balance});
    }
    json += "\n  ]";
    return json;
}
