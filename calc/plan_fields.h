// What the outputs of a plan share: the names its machine-readable forms
// use, the renderings of dates, and the summary's JSON members.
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

// The summary as JSON members without the braces around them:
// "total_payment", "total_interest", "payment_count", "last_date" and, for a
// plan with prepayments, "interest_saved" and "unused_prepayment".
std::string SummaryJsonMembers(const PlanSummary& summary);
