#include "calc/report/together_csv.h"

#include <string_view>

#include "calc/report/plan_csv.h"
#include "calc/report/text_format.h"
#include "calc/report/yearly_summary.h"

namespace {

// A CSV document's header line, and its lines after it each led by the
// field "lead,"; the lines keep their CRLF ends.
struct LedLines {
    std::string header;
    std::string lines;
};

LedLines Led(std::string_view lead, std::string_view csv)
{
    const std::size_t headerEnd = csv.find("\r\n") + 2;
    LedLines led{std::string(csv.substr(0, headerEnd)), {}};
    for (std::size_t start = headerEnd; start < csv.size();) {
        const std::size_t end = csv.find("\r\n", start) + 2;
        led.lines += lead;
        led.lines += ',';
        led.lines.append(csv.substr(start, end - start));
        start = end;
    }
    return led;
}

}  // namespace

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string field = "\"";
    for (const char c : text) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    return field + "\"";
}

std::string TogetherCsv(const Together& together)
{
    // The header is a plan's own, as a plan without rows writes it.
    std::string csv = "loan,";
    csv += Led("", PlanCsv(Plan{})).header;
    for (const LoanTogether& loan : together.loans) {
        csv += Led(CsvField(loan.label), PlanCsv(loan.plan)).lines;
    }
    for (const CombinedRow& row : together.rows) {
        AppendFormatted(csv, "%s,%d,%s,%s,%d,%d,%d,,%d,%d\r\n",
                        {kCombinedName, int64_t{row.period}, IsoMonth({row.year, row.month}), kCombinedName,
                         row.payment, row.principal, row.interest, row.balance,
                         int64_t{row.sound ? 1 : 0}});
    }
    return csv;
}

std::string TogetherYearlyCsv(const Together& together)
{
    std::string csv = "loan,";
    csv += Led("", YearlyCsv({})).header;  // a summary without years
    for (const LoanTogether& loan : together.loans) {
        csv += Led(CsvField(loan.label), YearlyCsv(YearlySummary(loan.plan.rows))).lines;
    }
    return csv + Led(kCombinedName, YearlyCsv(CombinedYearTotals(together.rows))).lines;
}
