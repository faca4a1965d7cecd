// The lines both listings' documents share: the summary of the terms that
// opens an export, and the total line with the fee and tax credit lines
// after it. Every
// text is UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/loan_terms.h"
#include "calc/engine/plan.h"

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
