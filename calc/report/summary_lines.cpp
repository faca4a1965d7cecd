/*
 * Puts the terms and results of a repayment plan into labelled Japanese text lines. TotalLines
 * starts a result summary and PlanSummaryLines carries on from it; PlanOptionLines states what the
 * plan was given, and PlanTermsText sets those lines under TermsSummary. The builders only read
 * the finished plan and share no state. The vectors hold lines without a line end, which
 * AppendLines adds, while TermsSummary and PlanTermsText carry their own CRLFs.
 */
#include "calc/report/summary_lines.h"

#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"

namespace {

constexpr char kByTwelfthsLine[] = "利息の計算：月割り";

// Joins the months with "・", so 6 and 12 give "6月・12月". An empty text marks the first month, which
// gets no separator.
std::string BonusMonths(const std::vector<int32_t>& months)
{
    std::string text;
    for (const int32_t month : months) {
        text += text.empty() ? "" : "・";
        text += Formatted("%d月", {int64_t{month}});
    }
    return text;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be local to this source file.
const char kUnusedPrepaymentNote[] =
    "期間短縮型では元金を返済1回分単位で繰り上げるため、指定額のうち充てられなかった額です。"
    "支払われず手元に残ります。";

std::string TermsSummary(RepaymentMethod method, const LoanTerms& terms)
{
    std::string summary;
    // The full-width "％" has other bytes than the ASCII "%", so it is copied as text and not taken
    // for a conversion. The temporary strings live until the call ends, which is as long as the
    // views in FormatArg need them.
    AppendFormatted(summary,
                    "借りたお金：%s円\r\n年利　　　：%s％\r\n返済回数　：%d回\r\n\r\n(%s)\r\n",
                    {GroupedYen(terms.amountYen), FormatRatePercent(terms.annualRate),
                     int64_t{terms.paymentCount}, JapaneseMethodName(method)});
    return summary;
}

std::string TotalLine(std::string_view totalText)
{
    std::string line;
    AppendFormatted(line, "支払合計　：%s円", {totalText});
    return line;
}

std::vector<std::string> TotalLines(const Plan& plan)
{
    const PlanSummary& summary = plan.summary;
    std::vector<std::string> lines{TotalLine(TotalText(summary.totalPayment))};
    if (summary.fees) {
        std::string fees, cost;
        AppendFormatted(fees, "諸費用　　：%s円", {GroupedYen(*summary.fees)});
        // The total cost goes through TotalText as the total payment does, so a negative sum shows
        // as a blank.
        AppendFormatted(cost, "総負担額　：%s円", {TotalText(summary.totalCost)});
        lines.push_back(std::move(fees));
        lines.push_back(std::move(cost));
    }
    // Without a tax credit TaxCreditLines returns nothing and the loop adds no line. The strings
    // can be moved out because the vector is a temporary of this loop.
    for (std::string& line : TaxCreditLines(plan)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> PlanSummaryLines(const Plan& plan)
{
    const PlanSummary& summary = plan.summary;
    std::vector<std::string> lines = TotalLines(plan);
    lines.push_back(Formatted("うち利息　：%s円", {GroupedYen(summary.totalInterest)}));
    lines.push_back(Formatted("返済回数　：%d回", {int64_t{summary.paymentCount}}));
    lines.push_back(Formatted("完済年月　：%s", {JapaneseMonth(summary.lastDate)}));
    // Without a true figure of the interest saved its line is left out.
    if (summary.interestSaved) {
        lines.push_back(Formatted("利息軽減額：%s円", {GroupedYen(*summary.interestSaved)}));
    }
    if (summary.prepaid && summary.unusedPrepayment > 0) {
        lines.push_back(
            Formatted("未使用の繰上げ返済額：%s円", {GroupedYen(summary.unusedPrepayment)}));
    }
    // Tested apart from the prepaid flag, so the count is shown even when that flag is not set.
    if (summary.skippedPrepayments > 0) {
        lines.push_back(
            Formatted("実行されなかった繰上げ返済：%d回", {int64_t{summary.skippedPrepayments}}));
    }
    if (plan.options.interest == InterestBasis::Twelfths) {
        lines.push_back(kByTwelfthsLine);
    }
    return lines;
}

std::vector<std::string> PlanOptionLines(const Plan& plan)
{
    const PlanOptions& options = plan.options;
    std::vector<std::string> lines;
    // The amount decides for both lines: with a bonus part of 0 the months are left out even if
    // some are set.
    if (options.bonusYen > 0) {
        lines.push_back(Formatted("ボーナス返済分：%s円", {GroupedYen(options.bonusYen)}));
        lines.push_back("ボーナス月　　：" + BonusMonths(options.bonusMonths));
    }
    for (const Prepayment& prepayment : options.prepayments) {
        lines.push_back(Formatted(
            "繰上げ返済　　：%s %s円 %s",
            {JapaneseMonth(prepayment.date),
             GroupedYen(prepayment.amountYen),
             prepayment.mode == PrepaymentMode::Shorten ? "期間短縮型" : "返済額軽減型"}));
    }
    for (const RateChange& change : options.rateChanges) {
        lines.push_back(Formatted("金利変更　　　：%s %s％",
                                  {JapaneseMonth(change.date),
                                   FormatRatePercent(change.annualRate)}));
    }
    // A shift is stated in signed points, such as "+1％", where a rate change above gives the new
    // rate itself.
    for (const RateShift& shift : options.rateShifts) {
        lines.push_back(Formatted("金利の増減　　：%s %s％",
                                  {JapaneseMonth(shift.date), SignedPoints(shift.points)}));
    }
    // The review decides only the equal-payment instalment, and only
    // differs from "each" once the rate changes.
    const bool reviewed = !options.rateChanges.empty() || !options.rateShifts.empty() ||
                          options.review == Review::FiveYear;
    // A five-year review is stated even without a rate change, a review each time only with a
    // change or a shift. Other repayment methods get no line in either case.
    if (plan.method == RepaymentMethod::EqualPayment && reviewed) {
        lines.push_back(options.review == Review::FiveYear ? "見直し　　　　：5年ごと（125%ルール）"
                                                           : "見直し　　　　：毎回");
    }
    if (options.interest == InterestBasis::Twelfths) {
        lines.push_back(kByTwelfthsLine);
    }
    if (options.taxCredit) {
        for (std::string& line : TaxCreditInputLines(*options.taxCredit)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void AppendLines(std::string& text, const std::vector<std::string>& lines, std::string_view lineEnd)
{
    for (const std::string& line : lines) {
        text += line;
        text += lineEnd;
    }
}

std::string PlanTermsText(const Plan& plan)
{
    // The terms as the calculators' export summarises them.
    std::string text = TermsSummary(plan.method, plan.terms);
    const std::vector<std::string> options = PlanOptionLines(plan);
    // The closing empty line belongs to the options, so a plan without them ends right after
    // TermsSummary.
    if (!options.empty()) {
        AppendLines(text, options, "\r\n");
        text += "\r\n";
    }
    return text;
}

// Names are compared exactly, and a borrower without loans gets an empty result. With loans of A,
// B and A the result for A is {0, 2}: A's second loan is the third of all.
std::vector<std::size_t> BorrowersLoans(const Together& together, const std::string& borrower)
{
    std::vector<std::size_t> loans;
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        if (together.loans[i].borrower == borrower) {
            loans.push_back(i);
        }
    }
    return loans;
}
