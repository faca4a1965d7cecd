/*
 * Turns loan terms and options into a finished plan, or into the first error found. ComputePlan
 * checks the terms, then either sends rate shifts through a RateTimeline and ComputePlanAt, which
 * calls ComputePlan again with the timeline's terms and options, or goes on to the fees, the tax
 * credit and the schedule itself. It drains the Schedule row by row and reads its error, its
 * skipped prepayments and its totals only once it is done. The summary comes last, as it adds up
 * the finished rows and the prepayments really made.
 */
#include "calc/engine/plan.h"

#include "calc/engine/rate_timeline.h"
#include "calc/engine/recurring_prepayments.h"

namespace {

// The fees in yen: the sum plus the share of the amount, truncated to the
// yen in integer arithmetic; none above the amount.
std::variant<int64_t, InputError> FeesYen(const Fees& fees, int32_t amountYen)
{
    const auto amount = static_cast<uint64_t>(amountYen);
    InputError error{InputField::Fee, InputReason::FeesAboveAmount};
    error.most = amountYen;
    // Tested before the share is added, which bounds the sum below and lays the blame on the Fee
    // field. Fees equal to the amount pass.
    if (fees.yen > amount) {
        return error;
    }
    // At most 10^9 x (2^32 - 1) + 10^9: well within 64 bits.
    const uint64_t total = fees.yen + amount * fees.millionths / 1'000'000;
    // For 1,000,000 yen, a sum of 990,000 passes alone, but 22,000 millionths add 22,000 and make
    // 1,012,000, so the rate is named.
    if (total > amount) {
        error.field = InputField::FeeRate;  // the share takes the sum above the amount
        return error;
    }
    return static_cast<int64_t>(total);
}

}  // namespace

std::variant<Plan, InputError> ComputePlanAt(RepaymentMethod method, const LoanTerms& terms,
                                             const PlanOptions& options, const RateTimeline& rates)
{
    // OptionsAt has to return options without shifts: with any left, ComputePlan would come back
    // here without end.
    auto plan = ComputePlan(method, TermsAt(terms, rates), OptionsAt(options, rates));
    if (auto* error = std::get_if<InputError>(&plan)) {
        return NamedAfterOrigin(std::move(*error), rates);
    }
    // The plan keeps its shifts as given, and the prepayments it made.
    Plan& computed = std::get<Plan>(plan);
    // Moved out first, because the next line overwrites the options that hold them.
    std::vector<Prepayment> made = std::move(computed.options.prepayments);
    computed.options = options;
    computed.options.prepayments = std::move(made);
    // The recurring ones are already among the prepayments made; kept here too, they would count
    // twice if these options were computed again.
    computed.options.recurringPrepayments.clear();
    return plan;
}

std::variant<Plan, InputError> ComputePlan(RepaymentMethod method, const LoanTerms& terms,
                                           const PlanOptions& options)
{
    if (std::optional<InputError> error = TermsError(terms)) {
        return std::move(*error);
    }
    // Shifts become the rate changes they make.
    if (!options.rateShifts.empty()) {
        // Fees, tax credit and the other options are not checked on this path yet; the inner
        // ComputePlan call does that.
        auto rates = PlanRates(method, terms, options);
        if (auto* error = std::get_if<InputError>(&rates)) {
            return std::move(*error);
        }
        return ComputePlanAt(method, terms, options, std::get<RateTimeline>(rates));
    }
    std::optional<int64_t> fees;
    if (options.fees) {
        auto computed = FeesYen(*options.fees, terms.amountYen);
        if (auto* error = std::get_if<InputError>(&computed)) {
            return std::move(*error);
        }
        fees = std::get<int64_t>(computed);
    }
    if (options.taxCredit) {
        if (std::optional<InputError> error = TaxCreditError(terms, *options.taxCredit)) {
            return std::move(*error);
        }
    }
    // Recurring prepayments are checked as given, then run as the
    // prepayments they make.
    if (!options.recurringPrepayments.empty()) {
        // This refuses an interval below 1 or an end before its start before anything is written
        // out from them.
        if (std::optional<InputError> error = PlanOptionsError(method, terms, options)) {
            return std::move(*error);
        }
    }
    WrittenOutOptions written = WriteOutRecurringPrepayments(terms, options);
    Plan plan{method, terms, std::move(written.options), {}, {}, {}};
    Schedule schedule(method, terms, plan.options);
    plan.rows.reserve(static_cast<std::size_t>(terms.paymentCount) +
                      plan.options.prepayments.size());
    while (!schedule.Done()) {
        plan.rows.push_back(schedule.Next());
    }
    // On an error the rows gathered so far are dropped with the plan.
    if (schedule.Error()) {
        return *schedule.Error();
    }
    // The plan's options are the prepayments it made.
    const std::vector<std::size_t>& skipped = schedule.SkippedPrepayments();
    // Skipped positions index plan.options.prepayments as the schedule received it, so the list
    // must stay unchanged until here. With four prepayments and positions 1 and 3 skipped, 0 and 2
    // remain, in their order.
    if (!skipped.empty()) {
        std::vector<bool> made(plan.options.prepayments.size(), true);
        for (const std::size_t position : skipped) {
            made[position] = false;
        }
        std::vector<Prepayment> prepayments;
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (made[i]) {
                prepayments.push_back(plan.options.prepayments[i]);
            }
        }
        plan.options.prepayments = std::move(prepayments);
    }

    PlanSummary& summary = plan.summary;
    for (const ScheduleRow& row : plan.rows) {
        summary.totalPayment += row.payment;
        summary.totalInterest += row.interest;
        summary.paymentCount += row.kind == RowKind::Prepayment ? 0 : 1;
        summary.allSound = summary.allSound && row.sound;
    }
    // Needs at least one row, since back() of an empty vector is undefined.
    summary.lastDate = {plan.rows.back().year, plan.rows.back().month};
    // Read after the skipped ones are removed: a plan whose prepayments were all skipped is not
    // prepaid.
    summary.prepaid = !plan.options.prepayments.empty();
    summary.skippedPrepayments = written.beyondTerms + static_cast<int32_t>(skipped.size());
    summary.overflowed = schedule.Overflowed();
    summary.overflowedWithoutPrepayments = schedule.OverflowedWithoutPrepayments();
    if (summary.prepaid && !summary.overflowed && !summary.overflowedWithoutPrepayments) {
        summary.interestSaved = schedule.InterestSaved();
    }
    summary.unusedPrepayment = schedule.UnusedPrepayment();
    summary.fees = fees;
    summary.totalCost = summary.totalPayment + fees.value_or(0);
    summary.netCost = summary.totalCost;
    // The credit is worked out from the finished rows. A total payment of 35,000,000 with fees of
    // 660,000 costs 35,660,000; a deduction of 2,000,000 leaves a net cost of 33,660,000.
    if (options.taxCredit) {
        plan.taxCredit = ComputeTaxCredit({{terms, plan.rows}}, *options.taxCredit);
        summary.taxCredit = plan.taxCredit->deducted;
        summary.netCost -= plan.taxCredit->deducted;
    }
    return plan;
}
