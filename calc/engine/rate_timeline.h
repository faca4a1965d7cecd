// The rates a plan charges, as absolute rates from dates on: its rate
// changes, and its shifts by so many points each added to the rate in
// force before it, in date order. Rise scenarios add their points to the
// same timeline.
#pragma once

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "calc/engine/exact_decimal.h"
#include "calc/engine/input_error.h"
#include "calc/engine/loan_terms.h"
#include "calc/engine/plan_options.h"

// A rate in percent as a rate field keeps it, and the fraction read from it.
struct KeptRate {
    ExactDecimal percent;
    double annualRate = 0.0;
};

// rate + points, read back as the method's rate field reads a rate; the
// rate as it was when points is 0; none when the sum takes more characters
// than the field keeps.
std::optional<KeptRate> AddPoints(const KeptRate& rate, const ExactDecimal& points,
                                  std::size_t keptChars);

// Which option a rate of the timeline comes from, for its errors.
struct RateOrigin {
    InputField field = InputField::RateChange;
    int32_t occurrence = 0;
};

struct TimedRate {
    YearMonth date;
    KeptRate rate;
    RateOrigin origin;
    bool fromNextPayment = false;  // a staircase's later step
};

struct RateTimeline {
    KeptRate first;                // the loan's rate
    std::vector<TimedRate> later;  // in date order, one a date
};

// The plan's rates, or what makes them impossible: a rate and a shift (or
// two shifts, or two rate changes) on one date, a shift that takes the rate
// to 0 or below or past the characters of the field.
std::variant<RateTimeline, InputError> PlanRates(RepaymentMethod method, const LoanTerms& terms,
                                                 const PlanOptions& options);

// The terms and options that charge the timeline's rates as rate changes,
// and an error of those options named after the option its rate came from.
LoanTerms TermsAt(const LoanTerms& terms, const RateTimeline& rates);
PlanOptions OptionsAt(const PlanOptions& options, const RateTimeline& rates);
InputError NamedAfterOrigin(InputError error, const RateTimeline& rates);
