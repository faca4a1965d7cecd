// Recurring prepayments written out as the prepayments they make, so that a
// plan with them is exactly the plan with the same prepayments given one by
// one.
#pragma once

#include <cstdint>

#include "calc/engine/loan_terms.h"
#include "calc/engine/plan_options.h"

struct WrittenOutOptions {
    PlanOptions options;  // without recurring prepayments
    // Occurrences dated after the last row the terms have, which no plan of
    // them reaches: counted, not written out.
    int32_t beyondTerms = 0;
};

// The options with each recurring prepayment's occurrences appended to the
// prepayments, after those given alone, option by option in the order
// given. Every occurrence after the first may be skipped; the first is
// taken as a prepayment given alone is. The recurring prepayments must be
// valid (PlanOptionsError).
WrittenOutOptions WriteOutRecurringPrepayments(const LoanTerms& terms, const PlanOptions& options);
