// Repayment plans: a loan of either method with a bonus part, prepayments
// and rate changes. The schedule engine computes their rows; everything
// that shows or stores a plan reads the Plan below.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "calc/engine/loan_terms.h"
#include "calc/engine/plan_options.h"
#include "calc/engine/schedule.h"
#include "calc/engine/tax_credit.h"

struct PlanSummary {
    int64_t totalPayment = 0;
    int64_t totalInterest = 0;
    int32_t paymentCount = 0;  // rows that are not prepayments
    YearMonth lastDate;
    // With prepayments: the interest of the same plan without them, minus
    // this plan's, and what the prepayments' amounts left unused. There is
    // no interest saved when a figure of either plan left 32 bits.
    std::optional<int64_t> interestSaved;
    int64_t unusedPrepayment = 0;
    bool prepaid = false;  // the plan has prepayments
    // Occurrences of recurring prepayments dated after the monthly part had
    // ended, which were not made.
    int32_t skippedPrepayments = 0;
    // Whether a figure left the signed 32-bit range on the way, in this plan
    // and in the same plan without its prepayments.
    bool overflowed = false;
    bool overflowedWithoutPrepayments = false;
    // With fees given: their sum, and the total payment plus it.
    std::optional<int64_t> fees{};
    int64_t totalCost = 0;
    // With the tax credit: what it deducts (TaxCredit::deducted), and the
    // total cost less it (実質負担).
    std::optional<int64_t> taxCredit{};
    int64_t netCost = 0;
    // Whether every row makes sense; else the calculators' warning is due.
    bool allSound = true;
};

// The question of the prepayment that finishes a plan by a month.
struct FinishByQuestion {
    YearMonth month;          // the last payment dated no later than this
    YearMonth prepayAt;       // the prepayment follows the payment of this month
    int32_t everyMonths = 0;  // and recurs this often, when above 0,
    YearMonth until;          // up to and including this month
};

// A plan made to answer that question: the least amount, in 10,000 yen.
struct FinishByAnswered {
    FinishByQuestion question;
    int64_t amountTenThousands = 0;
};

struct Plan {
    RepaymentMethod method = RepaymentMethod::EqualPayment;
    LoanTerms terms;
    // As given, but with recurring prepayments written out as the
    // prepayments they made.
    PlanOptions options;
    std::vector<ScheduleRow> rows;
    PlanSummary summary;
    std::optional<TaxCredit> taxCredit;
    std::optional<FinishByAnswered> finishBy{};
};

// Every row of the plan and its summary, or what makes the plan invalid:
// the terms first, then the fees, then the tax credit, then the other
// options.
std::variant<Plan, InputError> ComputePlan(RepaymentMethod method, const LoanTerms& terms,
                                           const PlanOptions& options);

// How a caller computes a plan: ComputePlan, or in a test a function that
// counts the plans computed.
using PlanComputer = std::variant<Plan, InputError> (*)(RepaymentMethod, const LoanTerms&,
                                                        const PlanOptions&);

struct RateTimeline;

// The plan charging the timeline's rates in place of its own rate, rate
// changes and shifts; its options stay as given, and an error of a rate
// names the option it came from.
std::variant<Plan, InputError> ComputePlanAt(RepaymentMethod method, const LoanTerms& terms,
                                             const PlanOptions& options, const RateTimeline& rates);
