/*
 * Runs a loan's schedule to its end, keeps its rows and sums them into the summary. With
 * prepayments, a second schedule runs without them to find the interest they save. Terms are
 * checked before any schedule is built, and a schedule's error is returned in place of the plan.
 */
#include "calc/plan.h"

#include "calc/run.h"

namespace {

// The interest of the plan's schedule, row by row as the plan would list it.
int64_t TotalInterest(RepaymentMethod method, const LoanTerms& terms, const PlanOptions& options)
{
    Schedule schedule(method, terms, options);
    int64_t interest = 0;
    while (!schedule.Done()) {
        interest += schedule.Next().interest;
    }
    return interest;
}

}  // namespace

std::variant<Plan, PlanError> ComputePlan(RepaymentMethod method, const LoanTerms& terms,
                                          const PlanOptions& options)
{
    if (!ValidateTerms(terms)) {
        return PlanError{"", kInvalidInputMessage};
    }
    Plan plan{method, terms, options, {}, {}};
    Schedule schedule(method, terms, options);
    plan.rows.reserve(static_cast<std::size_t>(terms.paymentCount) + options.prepayments.size());
    while (!schedule.Done()) {
        plan.rows.push_back(schedule.Next());
    }
    // Read once the loop has ended; the rows gathered until then are dropped with the plan.
    if (schedule.Error()) {
        return *schedule.Error();
    }

    PlanSummary& summary = plan.summary;
    for (const ScheduleRow& row : plan.rows) {
        summary.totalPayment += row.payment;
        summary.totalInterest += row.interest;
        // A prepayment's amount and interest enter the totals above, but its row is not counted as
        // a payment.
        summary.paymentCount += row.kind == RowKind::Prepayment ? 0 : 1;
    }
    // back() needs at least one row.
    summary.lastDate = {plan.rows.back().year, plan.rows.back().month};
    if (!options.prepayments.empty()) {
        PlanOptions withoutPrepayments = options;
        withoutPrepayments.prepayments.clear();
        // Interest of 5,000,000 without prepayments and 4,200,000 with them gives 800,000 saved.
        summary.interestSaved =
            TotalInterest(method, terms, withoutPrepayments) - summary.totalInterest;
    }
    summary.unusedPrepayment = schedule.UnusedPrepayment();
    return plan;
}
