#include "calc/report/summary_lines.h"

#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"

const char kUnusedPrepaymentNote[] =
    "期間短縮型では元金を返済1回分単位で繰り上げるため、指定額のうち充てられなかった額です。"
    "支払われず手元に残ります。";

std::string TermsSummary(RepaymentMethod method, const LoanTerms& terms)
{
    std::string summary;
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
        AppendFormatted(cost, "総負担額　：%s円", {TotalText(summary.totalCost)});
        lines.push_back(std::move(fees));
        lines.push_back(std::move(cost));
    }
    for (std::string& line : TaxCreditLines(plan)) {
        lines.push_back(std::move(line));
    }
    return lines;
}
