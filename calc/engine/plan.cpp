#include "calc/engine/plan.h"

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
    if (schedule.Error()) {
        return *schedule.Error();
    }

    PlanSummary& summary = plan.summary;
    for (const ScheduleRow& row : plan.rows) {
        summary.totalPayment += row.payment;
        summary.totalInterest += row.interest;
        summary.paymentCount += row.kind == RowKind::Prepayment ? 0 : 1;
    }
    summary.lastDate = {plan.rows.back().year, plan.rows.back().month};
    summary.prepaid = !options.prepayments.empty();
    summary.overflowed = schedule.Overflowed();
    summary.overflowedWithoutPrepayments = schedule.OverflowedWithoutPrepayments();
    if (summary.prepaid && !summary.overflowed && !summary.overflowedWithoutPrepayments) {
        summary.interestSaved = schedule.InterestSaved();
    }
    summary.unusedPrepayment = schedule.UnusedPrepayment();
    return plan;
}
