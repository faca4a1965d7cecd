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

// The options, or the first text that cannot be read, named by its option:
// "--prepay 2030.1: expected DATE:AMOUNT[:shorten|:reduce] ...".
std::variant<PlanOptions, PlanError> PlanOptionsFromTexts(RepaymentMethod method,
                                                          const PlanTexts& texts);
