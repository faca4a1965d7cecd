/*
 * Writes loans taken together as one JSON object by appending to strings, with no JSON library.
 * TogetherJson sets the outer frame and asks the helpers for its parts: LoanObject reworks the
 * document that a loan's own plan writes, while CombinedRows and CombinedSummaryJson format the
 * combined figures directly. Those two return a bare member, name and value without a comma around
 * it, so the caller places the commas. Labels and borrowers go through AppendJsonString, as they
 * are free text, whereas numbers and fixed words are formatted in place.
 */
#include "calc/report/together_json.h"

#include <algorithm>
#include <string_view>

#include "calc/report/plan_json.h"
#include "calc/report/summary_lines.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"
#include "calc/report/yearly_summary.h"

namespace {

// A plan's own JSON object as a loan of the "loans" array: its members,
// indented one level deeper, after the loan's label and borrower.
std::string LoanObject(const LoanTogether& loan, bool yearly)
{
    // Kept in a named local because inner is a view into it and is read until the loop ends.
    const std::string document = PlanDocumentJson(loan.plan, yearly);
    // The members stand between the opening "{\n" and the closing "\n}\n".
    const std::string_view inner = std::string_view(document).substr(2, document.size() - 5);
    std::string object = "    {\n      \"label\": ";
    AppendJsonString(object, loan.label);
    object += ",\n      \"borrower\": ";
    AppendJsonString(object, loan.borrower);
    object += ",\n    ";
    // Room for the four spaces added per line: a sixteenth is enough when lines average 64 bytes
    // or more. With shorter lines the string just grows again.
    object.reserve(object.size() + inner.size() + inner.size() / 16);
    for (std::size_t start = 0; start < inner.size();) {
        // The end is just past the line's newline. The last line has none, so find gives npos and
        // min brings it back to the text's end: for 18 bytes with a newline at 9, the ends are 10
        // and then 18.
        const std::size_t end = std::min(inner.find('\n', start), inner.size() - 1) + 1;
        object.append(inner.substr(start, end - start));
        // Indents the line that follows, so nothing is added after the last one. The first line
        // got its four spaces with the borrower's comma above.
        object += end < inner.size() ? "    " : "";
        start = end;
    }
    return object + "\n    }";
}

std::string CombinedRows(const Together& together)
{
    std::string json = "\"rows\": [";
    // The first row is led by a bare line break and later ones by a comma as well, so no comma
    // trails after the last row, which JSON forbids.
    const char* separator = "\n";
    for (const CombinedRow& row : together.rows) {
        json += separator;
        separator = ",\n";
        AppendFormatted(json, "      {\"period\": %d, \"date\": \"%s\", \"kind\": \"combined\", "
                              "\"loan_payments\": [",
                        {int64_t{row.period}, IsoMonth({row.year, row.month})});
        // Bounded by the number of loans, not by the array, whose size is fixed at
        // kMostLoansTogether; its places beyond the loans stay out of the JSON.
        for (std::size_t i = 0; i < together.loans.size(); ++i) {
            AppendFormatted(json, i == 0 ? "%d" : ", %d", {row.loanPayments[i]});
        }
        AppendFormatted(json,
                        "], \"payment\": %d, \"principal\": %d, \"interest\": %d, "
                        "\"balance\": %d, \"sound\": %s}",
                        {row.payment, row.principal, row.interest, row.balance,
                         row.sound ? "true" : "false"});
    }
    return json + "\n    ]";
}

// Each of the borrower's loans by position (from 1) with why it counts for
// nothing from a year on, or null.
std::string LoanEndsJson(const Together& together, const BorrowerCredit& credit)
{
    std::string json = "\"loan_ends\": [";
    const std::vector<std::size_t> loans = BorrowersLoans(together, credit.borrower);
    for (std::size_t i = 0; i < loans.size(); ++i) {
        // Two indexes are at work: loans[i] is the place among all loans, i the place among this
        // borrower's. A borrower holding the first and third loans gets "loan" 1 and 3, with the
        // ends asked for 0 and 1.
        AppendFormatted(json, "%s{\"loan\": %d, \"ends\": %s}",
                        {i == 0 ? "" : ", ", static_cast<int64_t>(loans[i] + 1),
                         TaxCreditLoanEndJson(credit.credit, i)});
    }
    return json + "]";
}

std::string CombinedSummaryJson(const Together& together)
{
    const CombinedSummary& summary = together.summary;
    std::string json;
    AppendFormatted(json,
                    "\"summary\": {\"first_payment\": %d, \"largest_payment\": %d, "
                    "\"total_payment\": %d, \"total_interest\": %d, ",
                    {summary.firstPayment, summary.largestPayment, summary.totalPayment,
                     summary.totalInterest});
    // The members before end in a comma and a space because "total_cost" follows with or without
    // fees. From "last_date" on, an optional member brings its own leading comma instead.
    if (summary.fees) {
        AppendFormatted(json, "\"fees\": %d, ", {*summary.fees});
    }
    AppendFormatted(json, "\"total_cost\": %d, \"last_date\": \"%s\"",
                    {summary.totalCost, IsoMonth(summary.lastDate)});
    if (!summary.credits.empty()) {
        json += ", \"tax_credits\": [";
        const char* separator = "\n";
        for (const BorrowerCredit& credit : summary.credits) {
            json += separator;
            separator = ",\n";
            json += "      {\"borrower\": ";
            AppendJsonString(json, credit.borrower);
            AppendFormatted(json, ", \"tax_credit_total\": %d, %s, %s}",
                            {credit.credit.deducted, LoanEndsJson(together, credit),
                             TaxCreditJsonMember(credit.credit)});
        }
        json += "\n    ]";
    }
    if (summary.netCost) {
        AppendFormatted(json, ", \"net_cost\": %d", {*summary.netCost});
    }
    return json + "}";
}

}  // namespace

std::string TogetherJson(const Together& together, bool yearly)
{
    std::string json = "{\n  \"loans\": [";
    const char* separator = "\n";
    for (const LoanTogether& loan : together.loans) {
        json += separator;
        separator = ",\n";
        json += LoanObject(loan, yearly);
    }
    json += "\n  ],\n  \"combined\": {\n    ";
    json += CombinedRows(together);
    json += ",\n    ";
    json += CombinedSummaryJson(together);
    if (yearly) {
        json += ",\n    ";
        json += YearlyJsonMember(CombinedYearTotals(together.rows));
    }
    return json + "\n  }\n}\n";
}
