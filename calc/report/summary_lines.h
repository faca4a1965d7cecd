// The lines the listings' documents share: the summary of the terms that
// opens an export and the plan's options after it, the total line with the
// fee and tax credit lines after it, and a plan listing's summary. Every
// text is UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/loan_terms.h"
#include "calc/engine/plan.h"
#include "calc/engine/together.h"

// The export document's summary of the terms, its method line included,
// each line ended by CRLF: "借りたお金：1000,0000円\r\n年利　　　：3％\r\n...".
std::string TermsSummary(RepaymentMethod method, const LoanTerms& terms);

// What the unused prepayment (未使用の繰上げ返済額) of a summary is, in a
// borrower's words, for the page to show beside it.
extern const char kUnusedPrepaymentNote[];

// The total line: "支払合計　：<totalText>円".
std::string TotalLine(std::string_view totalText);

// The total line of the plan's total payment, "支払合計　：1016,3239円",
// then with fees their two lines, "諸費用　　：3,3000円" and
// "総負担額　：<total payment plus fees>円", then with the mortgage tax
// credit its lines (TaxCreditLines).
std::vector<std::string> TotalLines(const Plan& plan);

// A plan listing's summary: TotalLines, then うち利息, 返済回数, 完済年月
// and, with prepayments, 利息軽減額 when it is a true figure and any unused
// prepayment, and the recurring prepayments not made (実行されなかった繰上げ
// 返済); 利息の計算 when interest is charged by twelfths.
std::vector<std::string> PlanSummaryLines(const Plan& plan);

// One line per option the plan was given, in the order they were given:
// "ボーナス返済分：300,0000円", "金利変更　　　：2035年1月 2.5％",
// "金利の増減　　：2030年4月 +1％", ...
std::vector<std::string> PlanOptionLines(const Plan& plan);

// Appends each line and lineEnd after it.
void AppendLines(std::string& text, const std::vector<std::string>& lines, std::string_view lineEnd);

// What a plan's export states before its listing: TermsSummary, then the
// plan's options (PlanOptionLines) and an empty line when it has any; CRLF
// line ends.
std::string PlanTermsText(const Plan& plan);

// The positions (from 0) of a borrower's loans among loans taken together,
// in the loans' order: the order of the loans of that borrower's credit.
std::vector<std::size_t> BorrowersLoans(const Together& together, const std::string& borrower);
