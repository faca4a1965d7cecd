/*
 * Merges a loan's rate, its rate changes and its shifts into one dated list of absolute rates, and
 * writes such a list back as terms and options that hold rate changes alone. PlanRates walks the
 * events in date order and passes each shift through AddPoints on the rate then in force.
 * OptionsAt keeps the timeline's order, and NamedAfterOrigin relies on that to trace an error back
 * by position.
 */
#include "calc/engine/rate_timeline.h"

#include <algorithm>
#include <string>

std::optional<KeptRate> AddPoints(const KeptRate& rate, const ExactDecimal& points,
                                  std::size_t keptChars)
{
    // Without points the rate skips the round trip through text and keeps the fraction it came
    // with.
    if (points.IsZero()) {
        return rate;
    }
    const std::optional<ExactDecimal> sum = Sum(rate.percent, points);
    const std::optional<std::string> text = sum ? PlainText(*sum, keptChars) : std::nullopt;
    if (!text) {
        return std::nullopt;
    }
    // The fraction is read from the sum's text, not added up in floating point, so it is the one
    // that typing the sum would give.
    return KeptRate{*sum, ReadRatePercent(*text, keptChars)};
}

std::variant<RateTimeline, InputError> PlanRates(RepaymentMethod method, const LoanTerms& terms,
                                                 const PlanOptions& options)
{
    // Exactly one of the two pointers is set; both point into the options.
    struct Event {
        YearMonth date;
        const RateChange* change;  // or the shift
        const RateShift* shift;
        RateOrigin origin;
    };
    std::vector<Event> events;
    for (std::size_t i = 0; i < options.rateChanges.size(); ++i) {
        events.push_back({options.rateChanges[i].date, &options.rateChanges[i], nullptr,
                          {InputField::RateChange, static_cast<int32_t>(i + 1)}});
    }
    for (std::size_t i = 0; i < options.rateShifts.size(); ++i) {
        events.push_back({options.rateShifts[i].date, nullptr, &options.rateShifts[i],
                          {InputField::RateShift, static_cast<int32_t>(i + 1)}});
    }
    // Of two events on one date the later one given is at fault, a shift
    // rather than a rate change.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.date < b.date; });
    const std::size_t kept = RateBufferSize(method) - 1;
    RateTimeline rates{{terms.ratePercent, terms.annualRate}, {}};
    KeptRate inForce = rates.first;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i];
        const auto error = [&](InputReason reason, InputPart part) {
            return DatedError(event.origin.field, reason, event.date, event.origin.occurrence, part);
        };
        // Sorting has put equal dates side by side, so comparing neighbours finds every clash.
        if (i > 0 && events[i - 1].date == event.date) {
            return error(InputReason::RateChangesTwice, InputPart::Date);
        }
        // A change replaces the rate and a shift builds on it: 1 shifted by 0.5 is 1.5, and a
        // change to 2 then a shift of -0.25 gives 1.75.
        if (event.change != nullptr) {
            inForce = {event.change->percent, event.change->annualRate};
        } else {
            const std::optional<KeptRate> shifted = AddPoints(inForce, event.shift->points, kept);
            if (!shifted) {
                InputError tooLong = error(InputReason::RateTooLong, InputPart::Rate);
                tooLong.most = static_cast<int64_t>(kept);
                return tooLong;
            }
            if (!shifted->percent.IsPositive()) {
                return error(InputReason::RateNotPositive, InputPart::Rate);
            }
            inForce = *shifted;
        }
        rates.later.push_back({event.date, inForce, event.origin});
    }
    return rates;
}

LoanTerms TermsAt(const LoanTerms& terms, const RateTimeline& rates)
{
    LoanTerms at = terms;
    at.annualRate = rates.first.annualRate;
    at.ratePercent = rates.first.percent;
    return at;
}

PlanOptions OptionsAt(const PlanOptions& options, const RateTimeline& rates)
{
    PlanOptions at = options;
    // The shifts' points are already inside the timeline's rates; left here they would count
    // twice.
    at.rateShifts.clear();
    at.rateChanges.clear();
    for (const TimedRate& rate : rates.later) {
        at.rateChanges.push_back(
            {rate.date, rate.rate.annualRate, rate.rate.percent, rate.fromNextPayment});
    }
    return at;
}

// The options' rate changes are the timeline's, one for one.
InputError NamedAfterOrigin(InputError error, const RateTimeline& rates)
{
    if (error.field == InputField::RateChange && error.occurrence >= 1 &&
        static_cast<std::size_t>(error.occurrence) <= rates.later.size()) {
        const RateOrigin& origin = rates.later[static_cast<std::size_t>(error.occurrence - 1)].origin;
        error.field = origin.field;
        error.occurrence = origin.occurrence;
    }
    return error;
}
