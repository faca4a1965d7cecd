/*
 * Boils two plans down to one set of figures each and writes the pair as a table, CSV or JSON.
 * Compare runs FiguresOf on both plans, and the Comparison it returns carries the figures the
 * table, the CSV and the JSON print, so none of them goes back to the schedule rows. The yearly
 * CSV works apart from it, on year totals handed in by the caller. Equal payment comes before
 * equal principal in arguments, columns and differences; swapping the plans would flip the sign of
 * the differences.
 */
#include "calc/report/compare.h"

#include <algorithm>
#include <array>
#include <iterator>  // std::begin
#include <vector>

#include "calc/report/output_names.h"
#include "calc/report/plan_json.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"

namespace {

// A table cell and its width in code page 932, where "円", "年" and "月"
// take two bytes each.
using Cell = TableCell;

// The count takes grouped as one byte per character: "128,000" is 7 bytes, so the cell counts 9,
// though its UTF-8 text is 10 bytes long.
Cell YenCell(const std::string& grouped)
{
    return {grouped + "円", static_cast<int>(grouped.size()) + 2};
}

Cell YenCell(int64_t yen) { return YenCell(GroupedYen(yen)); }

// "3.1415％", as the export's 年利 line shows a rate; "％" takes two bytes.
Cell RateCell(double annualRate)
{
    const std::string rate = FormatRatePercent(annualRate);
    return {rate + "％", static_cast<int>(rate.size()) + 2};
}

Cell DateCell(YearMonth date)
{
    // Year 2055 and month 3 give 4 + 1 digits, plus 4 for "年" and "月": 9 bytes. This relies on
    // JapaneseMonth writing the month without a leading zero.
    const int digits = static_cast<int>(std::to_string(date.year).size() +
                                        std::to_string(date.month).size());
    return {JapaneseMonth(date), digits + 4};
}

struct TableRow {
    // ComparisonTable does not pad labels, so each one must fill the same 12 bytes; shorter words
    // are filled up with full-width spaces.
    const char* label;  // five full-width characters and "："
    Cell equalPayment;
    Cell equalPrincipal;
};

std::vector<TableRow> TableRows(const Comparison& c)
{
    const MethodFigures& p = c.equalPayment;
    const MethodFigures& q = c.equalPrincipal;
    std::vector<TableRow> rows;
    // Equal principal reads six characters of the rate, equal payment nine.
    if (p.annualRate != q.annualRate) {
        rows.push_back({"年利　　　：", RateCell(p.annualRate), RateCell(q.annualRate)});
    }
    rows.insert(rows.end(), {
        {"初回返済額：", YenCell(p.firstPayment), YenCell(q.firstPayment)},
        {"最大返済額：", YenCell(p.largestPayment), YenCell(q.largestPayment)},
        {"最終返済額：", YenCell(p.lastPayment), YenCell(q.lastPayment)},
        {"支払合計　：", YenCell(TotalText(p.summary.totalPayment)),
         YenCell(TotalText(q.summary.totalPayment))},
    });
    // The same fees on both sides; the whole cost is what a borrower weighs.
    if (p.summary.fees && q.summary.fees) {
        // Both optionals are dereferenced, so the rows need fees on both sides; with fees on one
        // side only they are left out.
        rows.push_back({"諸費用　　：", YenCell(*p.summary.fees), YenCell(*q.summary.fees)});
        rows.push_back({"総負担額　：", YenCell(TotalText(p.summary.totalCost)),
                        YenCell(TotalText(q.summary.totalCost))});
    }
    if (p.summary.taxCredit && q.summary.taxCredit) {
        // Tested apart from the fees, so a table can carry either pair of rows, both or neither.
        rows.push_back({"控除合計　：", YenCell(*p.summary.taxCredit), YenCell(*q.summary.taxCredit)});
        rows.push_back({"実質負担　：", YenCell(TotalText(p.summary.netCost)),
                        YenCell(TotalText(q.summary.netCost))});
    }
    rows.push_back({"うち利息　：", YenCell(p.summary.totalInterest), YenCell(q.summary.totalInterest)});
    rows.push_back({"完済年月　：", DateCell(p.summary.lastDate), DateCell(q.summary.lastDate)});
    return rows;
}

}  // namespace

MethodFigures FiguresOf(const Plan& plan)
{
    MethodFigures figures;
    figures.annualRate = plan.terms.annualRate;
    figures.summary = plan.summary;
    figures.taxCredit = plan.taxCredit;
    bool first = true;
    // One pass finds all three payments. With instalments of 100,000 and 98,000 yen around a
    // prepayment of 1,000,000, the first and largest are 100,000 and the last is 98,000; without
    // the skip the prepayment would be the largest.
    for (const ScheduleRow& row : plan.rows) {
        if (row.kind == RowKind::Prepayment) {
            continue;
        }
        // A plan without a single instalment row never gets here and keeps zero for all three
        // payments.
        if (first) {
            first = false;
            figures.firstPayment = row.payment;
            figures.largestPayment = row.payment;
        }
        figures.largestPayment = std::max(figures.largestPayment, row.payment);
        // Overwritten on each instalment, so the final one stays; this depends on the rows being
        // in payment order.
        figures.lastPayment = row.payment;
    }
    return figures;
}

Comparison Compare(const Plan& equalPayment, const Plan& equalPrincipal)
{
    Comparison comparison;
    comparison.equalPayment = FiguresOf(equalPayment);
    comparison.equalPrincipal = FiguresOf(equalPrincipal);
    // Interest of 8,200,000 against 7,300,000 yen gives 900,000: a positive figure means equal
    // principal pays less interest.
    comparison.interestDifference =
        equalPayment.summary.totalInterest - equalPrincipal.summary.totalInterest;
    return comparison;
}

std::string ComparisonTable(const Comparison& comparison, std::string_view lineEnd)
{
    constexpr int kLabelBytes = 12;   // a row's label
    constexpr int kMethodBytes = 8;   // JapaneseMethodName in Shift-JIS
    constexpr int kGap = 2;
    const std::vector<TableRow> rows = TableRows(comparison);
    // Starting from the heading's own width keeps the padding before a heading from falling below
    // the gap, even if every cell is narrower.
    int width = kMethodBytes;  // both columns alike, so that they read as a pair
    for (const TableRow& row : rows) {
        width = std::max({width, row.equalPayment.bytes, row.equalPrincipal.bytes});
    }

    std::string table(SpaceRun(kLabelBytes));
    for (const RepaymentMethod method : {RepaymentMethod::EqualPayment, RepaymentMethod::EqualPrincipal}) {
        table += SpaceRun(kGap + width - kMethodBytes);
        table += JapaneseMethodName(method);
    }
    table += lineEnd;
    for (const TableRow& row : rows) {
        table += row.label;
        for (const Cell& cell : {row.equalPayment, row.equalPrincipal}) {
            // With a widest cell of 12 bytes, a 9-byte cell gets 2 + 12 - 9 = 5 spaces and a
            // heading 6. The padding uses the cell's byte count, as the UTF-8 text's own size is
            // larger and would shift the column.
            table += SpaceRun(kGap + width - cell.bytes);
            table += cell.text;
        }
        table += lineEnd;
    }
    table += lineEnd;
    // This line stands outside the two columns, so it takes the cell's text and ignores its width.
    table += "利息差額　：" + YenCell(comparison.interestDifference).text;
    table += lineEnd;
    return table;
}

std::string ComparisonCsv(const Comparison& comparison)
{
    const MethodFigures& p = comparison.equalPayment;
    const MethodFigures& q = comparison.equalPrincipal;
    struct Amount {
        const char* item;
        int64_t equalPayment;
        int64_t equalPrincipal;
    };
    const Amount kAmounts[] = {
        {"first_payment", p.firstPayment, q.firstPayment},
        {"largest_payment", p.largestPayment, q.largestPayment},
        {"last_payment", p.lastPayment, q.lastPayment},
        {"total_payment", p.summary.totalPayment, q.summary.totalPayment},
        {"total_interest", p.summary.totalInterest, q.summary.totalInterest},
    };
    std::vector<Amount> amounts(std::begin(kAmounts), std::end(kAmounts));
    // These two items join only when both sides hold a credit, so the number of lines varies and
    // the fixed items are copied into a vector first.
    if (p.summary.taxCredit && q.summary.taxCredit) {
        amounts.push_back({"tax_credit_total", *p.summary.taxCredit, *q.summary.taxCredit});
        amounts.push_back({"net_cost", p.summary.netCost, q.summary.netCost});
    }
    std::string csv = "item,equal_payment,equal_principal,difference\r\n";
    for (const Amount& amount : amounts) {
        AppendFormatted(csv, "%s,%d,%d,%d\r\n",
                        {amount.item, amount.equalPayment, amount.equalPrincipal,
                         amount.equalPayment - amount.equalPrincipal});
    }
    // The trailing comma leaves the difference empty but keeps four fields on the line, as in the
    // header.
    AppendFormatted(csv, "last_date,%s,%s,\r\n",
                    {IsoMonth(p.summary.lastDate),
                     IsoMonth(q.summary.lastDate)});
    return csv;
}

std::string ComparisonJson(const Comparison& comparison, const std::string& equalPaymentMember,
                           const std::string& equalPrincipalMember)
{
    std::string json = "{\n";
    // The sides hold references, so neither the figures nor the members are copied; they are used
    // only within this call, while the arguments live.
    const struct {
        const char* name;
        const MethodFigures& figures;
        const std::string& member;
    } sides[] = {{"equal_payment", comparison.equalPayment, equalPaymentMember},
                 {"equal_principal", comparison.equalPrincipal, equalPrincipalMember}};
    for (const auto& side : sides) {
        // The side's object is left open here so that the optional members can follow; the brace
        // is closed at the end of the loop body.
        AppendFormatted(json,
                        "  \"%s\": {\"first_payment\": %d, \"largest_payment\": %d, "
                        "\"last_payment\": %d, %s",
                        {side.name, int64_t{side.figures.firstPayment},
                         int64_t{side.figures.largestPayment}, int64_t{side.figures.lastPayment},
                         SummaryJsonMembers(side.figures.summary)});
        if (side.figures.taxCredit) {
            json += ", " + TaxCreditJsonMember(*side.figures.taxCredit);
        }
        // The separator is written only with a member, which then goes in as it stands: it must be
        // a complete "name": value text without a comma of its own.
        json += side.member.empty() ? "" : ", ";
        json += side.member;
        // The comma is right after the second side too, because interest_difference always
        // follows.
        json += "},\n";
    }
    AppendFormatted(json, "  \"interest_difference\": %d\n}\n", {comparison.interestDifference});
    return json;
}

std::string ComparisonYearlyCsv(const std::vector<YearTotals>& equalPayment,
                                const std::vector<YearTotals>& equalPrincipal)
{
    std::string csv = "method,year,payment,principal,interest,balance\r\n";
    // Pointers spare copying the year lists into the initializer list. An empty list adds no
    // lines, and the method column tells apart a year that both lists hold.
    for (const auto& [method, years] :
         {std::pair{RepaymentMethod::EqualPayment, &equalPayment},
          std::pair{RepaymentMethod::EqualPrincipal, &equalPrincipal}}) {
        for (const YearTotals& totals : *years) {
            AppendFormatted(csv, "%s,%d,%d,%d,%d,%d\r\n",
                            {MethodName(method), int64_t{totals.year}, totals.payment,
                             totals.principal, totals.interest, int64_t{totals.balance}});
        }
    }
    return csv;
}
