<<<<<<< HEAD
// The texts of a plan's options, as a user types them, read into options.
// Amounts are read like the amount field and rates like the method's rate
// field, so that a text means the same wherever it is typed.
#pragma once

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/loan_terms.h"
#include "calc/plan.h"

struct PlanTexts {
    std::string_view bonus;        // AMOUNT in 10,000 yen; empty for none
    std::string_view bonusMonths;  // "M1,M2" or "M"; empty for 6 and 12
    std::vector<std::string_view> prepayments;  // "DATE:AMOUNT[:shorten|:reduce]"
    std::vector<std::string_view> rateChanges;  // "DATE:RATE"
    Review review = Review::Each;
};

// Whether the texts ask for anything beyond the plain schedule.
bool HasPlanOptions(const PlanTexts& texts);

// "YYYY.M" as the listing shows a date, or "YYYY-MM".
std::optional<YearMonth> ReadPlanDate(std::string_view text);

// The options, or the first text that cannot be read, named by its option.
std::variant<PlanOptions, PlanError> PlanOptionsFromTexts(RepaymentMethod method,
                                                          const PlanTexts& texts);
=======
// What the outputs of a plan share: the names its machine-readable forms
// use, and the renderings of dates and of amounts that may be negative.
#pragma once

#include <cstdint>
#include <string>

#include "calc/loan_terms.h"
#include "calc/plan.h"
#include "calc/schedule.h"

// "2004-04": the year in at least four digits (zero-padded below 1000), the
// month in two.
std::string IsoMonth(int32_t year, int32_t month);

// "2004年4月", as the summaries show a date.
std::string JapaneseMonth(int32_t year, int32_t month);

// "monthly", "bonus" or "prepayment".
const char* RowKindName(RowKind kind);

// "equal-payment" or "equal-principal".
const char* MethodName(RepaymentMethod method);

// GroupedYen, with a leading "-" for a negative amount.
std::string SignedGroupedYen(int64_t n);

// The summary as JSON members without the braces around them:
// "total_payment", "total_interest", "payment_count", "last_date" and, for a
// plan with prepayments, "interest_saved" and "unused_prepayment".
std::string SummaryJsonMembers(const PlanSummary& summary);
>>>>>>> plan-outputs
