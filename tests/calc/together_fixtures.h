// Loans taken together written out by hand, for the writers' layout: each
// loan a plan of the engine, the combined rows and summary their sums.
#pragma once

#include <algorithm>
#include <string>

#include "calc/engine/together.h"
#include "plan_fixtures.h"

// Four loans of 10億円 at 1 % over three payments from April 2025, labelled
// by position and borrowed by 本人: the combined balances (4 × 666,944,290
// and 4 × 333,611,033 yen) and totals pass 2^31, each loan's figures do not.
inline Together FourLoansOfABillionYen()
{
    const Plan plan =
        PlainPlan(RepaymentMethod::EqualPayment, Terms(1'000'000'000, 0.01, 3, 2025, 4));
    Together together;
    for (int i = 1; i <= 4; ++i) {
        together.loans.push_back({"ローン" + std::to_string(i), "本人", plan});
    }
    for (const ScheduleRow& row : plan.rows) {
        const int64_t payment = row.payment;
        together.rows.push_back({row.period, row.year, row.month, {payment, payment, payment, payment},
                                 4 * payment, 4 * int64_t{row.principal}, 4 * int64_t{row.interest},
                                 4 * int64_t{row.balance}, true});
    }
    CombinedSummary& summary = together.summary;
    summary.firstPayment = together.rows.front().payment;
    for (const CombinedRow& row : together.rows) {
        summary.largestPayment = std::max(summary.largestPayment, row.payment);
    }
    summary.totalPayment = 4 * plan.summary.totalPayment;
    summary.totalInterest = 4 * plan.summary.totalInterest;
    summary.totalCost = summary.totalPayment;
    summary.lastDate = plan.summary.lastDate;
    return together;
}
