// The least prepayment that finishes a plan by a chosen month: a binary
// search over whole amounts of 10,000 yen, each tried as an exact plan.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "calc/engine/input_error.h"
#include "calc/engine/loan_terms.h"
#include "calc/engine/plan.h"
#include "calc/engine/plan_options.h"

// "2045.3" and "2030.1" or "2030.1:every:12:2040.1", or the text that
// cannot be read.
std::variant<FinishByQuestion, InputError> FinishByFromTexts(std::string_view month,
                                                             std::string_view prepayAt);

// The options with the question's prepayment of amountTenThousands (none
// for 0), in the shorten mode, after the prepayments given.
PlanOptions WithFinishingPrepayment(const PlanOptions& options, const FinishByQuestion& question,
                                    int64_t amountTenThousands);

struct FinishByAnswer {
    int64_t amountTenThousands = 0;
    Plan plan;  // with that prepayment, and the answer in its finishBy
    int32_t plansComputed = 0;
};

// The least amount whose plan's last payment is dated no later than the
// month: 0 when the plan is done by then. The end never moves later as the
// amount grows, so a binary search from 0 to the balance after the payment
// of prepayAt finds it. A month that no amount reaches is an error saying
// why: it comes before the prepayment, or the bonus part runs past it.
// Each plan tried is computed by compute.
std::variant<FinishByAnswer, InputError> FinishBy(RepaymentMethod method, const LoanTerms& terms,
                                                  const PlanOptions& options,
                                                  const FinishByQuestion& question,
                                                  PlanComputer compute = ComputePlan);

// A loan's plan as given: computed as it stands or, asked the question, the
// plan made with its answer, which it carries.
std::variant<Plan, InputError> ComputeLoanPlan(RepaymentMethod method, const LoanTerms& terms,
                                               const PlanOptions& options,
                                               const std::optional<FinishByQuestion>& question,
                                               PlanComputer compute = ComputePlan);
