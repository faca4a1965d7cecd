// Rise scenarios: the plan computed once for each rise of its rates, side by
// side. A rise adds so many points to every rate charged from the payment
// of a date on, the plan's own later rate changes and shifts included; a
// staircase adds a step at that payment and again every so many months.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/engine/exact_decimal.h"
#include "calc/engine/plan.h"
#include "calc/engine/rate_timeline.h"

// At most this many scenarios side by side, the plan as given counted once.
constexpr std::size_t kMostRiseScenarios = 4;

struct Staircase {
    ExactDecimal step;  // points at each step
    int32_t everyMonths = 0;
    int32_t times = 0;
};

struct RiseRequest {
    YearMonth from;
    std::vector<ExactDecimal> rises;  // each 0 to 10 points, in the order given
    std::optional<Staircase> staircase;
};

// The options as typed: "0,0.5,1,2", "2030.4", "0.25", "12", "8"; an empty
// text is an option not given.
struct RiseTexts {
    std::string_view rises;
    std::string_view from;
    std::string_view step;
    std::string_view every;
    std::string_view times;

    bool Given() const
    {
        return !rises.empty() || !from.empty() || !step.empty() || !every.empty() ||
               !times.empty();
    }
};

// The request, or the first option that cannot be read or is missing. With
// a staircase, a rise of 0 (the plan as given) stands first unless it is
// among the rises.
std::variant<RiseRequest, InputError> RiseRequestFromTexts(RepaymentMethod method,
                                                           const RiseTexts& texts);

struct RiseScenario {
    bool staircase = false;
    ExactDecimal rise;          // the points of a rise, or the staircase's step
    int32_t stepsApplied = 0;   // of a staircase: those dated up to its last payment
    Plan plan;
    // The rates the scenario charges, for a front end that writes them out
    // as the loan's rate and rate changes.
    RateTimeline rates;
};

// One scenario per rise in the order given, then the staircase; or what
// makes one of them impossible, named after the option or value at fault.
std::variant<std::vector<RiseScenario>, InputError> ComputeRiseScenarios(
    RepaymentMethod method, const LoanTerms& terms, const PlanOptions& options,
    const RiseRequest& request);
