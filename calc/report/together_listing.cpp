/*
 * Lays out loans taken together as text, for a listing by month, a listing by year and an export.
 * Both listings turn their rows into cells through the same Labels and Cells, then hand the
 * finished table to Listing, which puts the loans' names before it and the summaries after it. The
 * export puts the loans' terms in front of the monthly listing. A loan is known throughout by its
 * index in together.loans, shown to the reader as that index plus one, so the order of the loans
 * must not change between the parts.
 */
#include "calc/report/together_listing.h"

#include "calc/report/finish_by_answer.h"
#include "calc/report/summary_lines.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"
#include "calc/report/yearly_summary.h"

namespace {

// "ローン1": a loan's position, which heads its column and its summary.
std::string PositionName(std::size_t loan)
{
    return Formatted("ローン%d", {static_cast<int64_t>(loan + 1)});
}

// A heading "ローンN" is three full-width characters and a digit.
constexpr int kPositionBytes = 7;

// The first column's label, a column per loan, then the combined figures.
std::vector<TableCell> Labels(const Together& together, TableCell first, TableCell balance)
{
    // Labels and Cells must agree in number and order of columns: one first column, one per loan,
    // then four figures. With two loans that makes seven.
    std::vector<TableCell> labels{std::move(first)};
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        // The width is given by hand because it differs from the length in UTF-8, where the three
        // full-width characters take nine bytes but count as six here. Seven holds for positions 1
        // to 9; a two-digit position would need eight.
        labels.push_back({PositionName(i), kPositionBytes});
    }
    for (TableCell label : {TableCell{"返済額", 6}, TableCell{"元金", 4}, TableCell{"利息", 4},
                            std::move(balance)}) {
        // The elements of the braced list are const, so the loop takes a copy by value, and it is
        // this copy that is moved.
        labels.push_back(std::move(label));
    }
    return labels;
}

// One line of either table. The year in totals is not read here: the caller writes the date or
// year into first, and totals only carries the four figures.
std::vector<TableCell> Cells(const Together& together, std::string first,
                             const std::array<int64_t, kMostLoansTogether>& loanPayments,
                             const YearTotals& totals)
{
    std::vector<TableCell> cells{AsciiCell(std::move(first))};
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        cells.push_back(AsciiCell(GroupedYen(loanPayments[i])));
    }
    for (const int64_t figure : {totals.payment, totals.principal, totals.interest, totals.balance}) {
        cells.push_back(AsciiCell(GroupedYen(figure)));
    }
    return cells;
}

std::string RowsTable(const Together& together, std::string_view lineEnd)
{
    std::vector<std::vector<TableCell>> rows;
    rows.reserve(together.rows.size());
    for (const CombinedRow& row : together.rows) {
        // A month's figures are passed as YearTotals so that months and years share Cells. For
        // April 2025 the first cell reads "2025.4", without a leading zero.
        rows.push_back(Cells(together,
                             Formatted("%d.%d", {int64_t{row.year}, int64_t{row.month}}),
                             row.loanPayments,
                             {row.year, row.payment, row.principal, row.interest, row.balance}));
    }
    return AlignedTable(Labels(together, {"年.月", 5}, {"残高", 4}), rows, lineEnd);
}

std::string YearsTable(const Together& together, std::string_view lineEnd)
{
    std::vector<std::vector<TableCell>> rows;
    for (const CombinedYear& year : CombinedYearlySummary(together.rows)) {
        rows.push_back(
            Cells(together, std::to_string(year.totals.year), year.loanPayments, year.totals));
    }
    return AlignedTable(Labels(together, {"年", 2}, {"年末残高", 8}), rows, lineEnd);
}

// The loans' lines, the table, then the summaries.
std::string Listing(const Together& together, const std::string& table, std::string_view lineEnd)
{
    // The table arrives as finished text, so it must have been made with the same lineEnd as is
    // passed here; both callers see to that.
    std::string listing;
    AppendLines(listing, LoanListLines(together), lineEnd);
    listing += lineEnd;
    listing += table;
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        listing += lineEnd;
        listing += "［" + PositionName(i) + "］";
        listing += lineEnd;
        const Plan& plan = together.loans[i].plan;
        if (plan.finishBy) {  // the answer that made the loan's plan
            listing += FinishByLine(*plan.finishBy);
            listing += lineEnd;
        }
        AppendLines(listing, PlanSummaryLines(plan), lineEnd);
    }
    listing += lineEnd;
    listing += "［合計］";
    listing += lineEnd;
    AppendLines(listing, CombinedSummaryLines(together), lineEnd);
    return listing;
}

// The loan's plan with its borrower's credit among its options when it is
// the borrower's first loan, where the credit's options were given.
Plan WithItsBorrowersCredit(const Together& together, std::size_t loan)
{
    // A copy, as the credit is added for the export's terms alone and together stays as it is.
    Plan plan = together.loans[loan].plan;
    const std::string& borrower = together.loans[loan].borrower;
    // The credit belongs to the borrower, not to a loan, so it is stated once. With loans of
    // borrowers A, B and A, the first two may get a credit and the third keeps its plan unchanged.
    if (BorrowersLoans(together, borrower).front() != loan) {
        return plan;
    }
    // A borrower without an entry among the credits leaves the plan's options as they were.
    for (const BorrowerCredit& credit : together.summary.credits) {
        if (credit.borrower == borrower) {
            plan.options.taxCredit = credit.credit.terms;
        }
    }
    return plan;
}

}  // namespace

// Line i belongs to loan i; TogetherExport relies on this when it sets each line above that loan's
// terms.
std::vector<std::string> LoanListLines(const Together& together)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        const LoanTogether& loan = together.loans[i];
        lines.push_back(Formatted("%s：%s（%s）", {PositionName(i), loan.label, loan.borrower}));
    }
    return lines;
}

std::vector<std::string> CombinedSummaryLines(const Together& together)
{
    const CombinedSummary& summary = together.summary;
    std::vector<std::string> lines{
        Formatted("初回返済額：%s円", {GroupedYen(summary.firstPayment)}),
        Formatted("最大返済額：%s円", {GroupedYen(summary.largestPayment)}),
        Formatted("総返済額　：%s円", {TotalText(summary.totalPayment)}),
        Formatted("うち利息　：%s円", {GroupedYen(summary.totalInterest)}),
    };
    if (summary.fees) {
        lines.push_back(Formatted("諸費用　　：%s円", {GroupedYen(*summary.fees)}));
    }
    lines.push_back(Formatted("総負担額　：%s円", {TotalText(summary.totalCost)}));
    lines.push_back(Formatted("完済年月　：%s", {JapaneseMonth(summary.lastDate)}));
    // Each borrower's credit, with what it is and its rule's notes under it.
    for (const BorrowerCredit& credit : summary.credits) {
        lines.push_back(Formatted("控除合計（%s）：%s円",
                                  {credit.borrower, GroupedYen(credit.credit.deducted)}));
        lines.push_back("　" + TaxCreditEstimateLine(credit.credit));
        for (const std::string& note : TaxCreditRuleNotes(credit.credit)) {
            lines.push_back("　" + note);
        }
        // Of several loans, one may count for nothing, or stop counting,
        // while the others count on.
        const std::vector<std::size_t> loans = BorrowersLoans(together, credit.borrower);
        // A borrower's only loan gets no line of its own here. For several, i counts among the
        // borrower's loans and loans[i] among all: if the borrower holds the first and third
        // loans, the second answer (i = 1) is shown under "ローン3".
        for (std::size_t i = 0; loans.size() > 1 && i < loans.size(); ++i) {
            const std::string end = TaxCreditLoanEndLine(credit.credit, i);
            // An empty text means there is nothing to say of this loan, so no line is written, not
            // even its name.
            if (!end.empty()) {
                lines.push_back("　" + PositionName(loans[i]) + "：" + end);
            }
        }
    }
    // The note on what is not checked goes with the net cost and is left out along with it.
    if (summary.netCost) {
        lines.push_back(Formatted("実質負担　：%s円", {TotalText(*summary.netCost)}));
        lines.push_back(kTaxCreditUncheckedNote);
    }
    return lines;
}

std::string TogetherListing(const Together& together, std::string_view lineEnd)
{
    return Listing(together, RowsTable(together, lineEnd), lineEnd);
}

std::string TogetherYearlyListing(const Together& together, std::string_view lineEnd)
{
    return Listing(together, YearsTable(together, lineEnd), lineEnd);
}

std::string TogetherExport(const Together& together)
{
    std::string document;
    // Made once before the loop. TogetherListing below writes the same lines again at its head, so
    // a loan is named both over its terms and over the table.
    const std::vector<std::string> loanLines = LoanListLines(together);
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        document += loanLines[i] + "\r\n";
        document += PlanTermsText(WithItsBorrowersCredit(together, i));
        document += "\r\n";
    }
    // The listing gets the same CRLF as the lines above, so the document does not mix line ends.
    return document + TogetherListing(together, "\r\n");
}
