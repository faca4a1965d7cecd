// The same loan repaid both ways, side by side: what a borrower weighs when
// choosing between equal payment and equal principal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/engine/plan.h"
#include "calc/report/yearly_summary.h"

// One method's figures. Payments are the rows that are not prepayments: a
// prepayment is the borrower's own choice, not an instalment.
struct MethodFigures {
    double annualRate = 0.0;  // the loan's rate, as this method's calculator reads it
    int32_t firstPayment = 0;
    int32_t largestPayment = 0;
    int32_t lastPayment = 0;
    PlanSummary summary;
    std::optional<TaxCredit> taxCredit{};
};

struct Comparison {
    MethodFigures equalPayment;
    MethodFigures equalPrincipal;
    int64_t interestDifference = 0;  // equal payment's interest minus equal principal's
};

// One plan's first, largest and last payment and its summary.
MethodFigures FiguresOf(const Plan& plan);

Comparison Compare(const Plan& equalPayment, const Plan& equalPrincipal);

// 初回返済額, 最大返済額, 最終返済額, 支払合計, with fees 諸費用 and
// 総負担額, with the tax credit 控除合計 and 実質負担, うち利息 and 完済年月 under 元利均等 and 元金均等, amounts grouped
// and right-aligned, led by 年利 when the two methods read the rate
// differently; then an empty line and 利息差額. Each line ended by lineEnd.
std::string ComparisonTable(const Comparison& comparison, std::string_view lineEnd);

// "item,equal_payment,equal_principal,difference", then one line per item
// (first_payment, largest_payment, last_payment, total_payment,
// total_interest, with the tax credit tax_credit_total and net_cost,
// last_date) with the difference equal payment minus equal
// principal, empty for the date; plain yen, CRLF line ends.
std::string ComparisonCsv(const Comparison& comparison);

// {"equal_payment": {...}, "equal_principal": {...}, "interest_difference": N},
// each side the three payments and the plan's summary members, its
// "tax_credit" member with the credit, then its extra member if one is given (the yearly summary's "yearly"); ended by a
// newline.
std::string ComparisonJson(const Comparison& comparison,
                           const std::string& equalPaymentMember = {},
                           const std::string& equalPrincipalMember = {});

// Both methods' years in one table: "method,year,payment,principal,
// interest,balance", equal payment's years first; plain yen, CRLF line ends.
std::string ComparisonYearlyCsv(const std::vector<YearTotals>& equalPayment,
                                const std::vector<YearTotals>& equalPrincipal);
