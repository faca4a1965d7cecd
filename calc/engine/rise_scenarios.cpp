/*
 * Reads the typed rises and staircase into a request, then computes the whole plan once for each.
 * A plain rise becomes a list of one step, so it and a staircase go through the same merge: Risen
 * lays the steps over the plan's own rate timeline, and the result is charged in its place.
 * PlanRates runs once, before the scenarios, and each of them starts from its unrisen rates. The
 * first error ends the work, and scenarios already computed are dropped with it.
 */
#include "calc/engine/rise_scenarios.h"

#include <algorithm>
#include <string>

#include "calc/engine/digits.h"
#include "calc/engine/rate_timeline.h"

namespace {

constexpr ExactDecimal kMostRise{1, 1};  // 10 points

InputError Unreadable(InputField field, std::string_view text)
{
    InputError error{field, InputReason::Unreadable};
    error.text = text;
    return error;
}

// Points 0 to 10, read whole as the method's rate field reads a rate.
std::variant<ExactDecimal, InputError> ReadRise(InputField field, std::string_view text,
                                                std::size_t keptChars)
{
    const RateReading reading = ReadRate(text, keptChars);
    // A text that reads only in part is refused, not charged at the part that was read.
    if (reading.used == 0 || !reading.percent || !ReadsWholeRate(text, keptChars)) {
        return Unreadable(field, text);
    }
    // Both comparisons are strict, so 0 and 10 themselves pass.
    if (Less(*reading.percent, ExactDecimal{}) || Less(kMostRise, *reading.percent)) {
        InputError error{field, InputReason::OutOfRange};
        error.text = text;
        error.most = 10;
        return error;
    }
    return *reading.percent;
}

// Reads the number of steps as well as the months between them, so 1 to 1000 bounds both.
// StaircaseSteps relies on this: with steps of at most 10 points the total stays within 10,000,
// and its sum is used unchecked.
std::variant<int32_t, InputError> ReadMonths(InputField field, std::string_view text)
{
    const std::optional<uint32_t> value = ReadUnsignedNumber(text);
    if (!value) {
        return Unreadable(field, text);
    }
    if (*value < 1 || *value > 1000) {
        InputError error{field, InputReason::OutOfRange};
        error.text = text;
        error.least = 1;
        error.most = 1000;
        return error;
    }
    return static_cast<int32_t>(*value);
}

std::variant<std::vector<ExactDecimal>, InputError> ReadRises(std::string_view text,
                                                              std::size_t keptChars)
{
    std::vector<ExactDecimal> rises;
    // No rises is not an error here, since a staircase may stand alone; RiseRequestFromTexts
    // refuses a request with neither.
    if (text.empty()) {
        return rises;
    }
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // Without a further comma the count is far larger than the text, and substr cuts it at the
        // end. After a trailing comma, start equals the text's size, which substr still accepts,
        // giving an empty value that is read like the others.
        const std::string_view value = text.substr(start, comma - start);
        auto rise = ReadRise(InputField::Rise, value, keptChars);
        if (auto* error = std::get_if<InputError>(&rise)) {
            return std::move(*error);
        }
        if (std::find(rises.begin(), rises.end(), std::get<ExactDecimal>(rise)) != rises.end()) {
            InputError error{InputField::Rise, InputReason::RiseRepeated};
            error.text = value;
            return error;
        }
        rises.push_back(std::get<ExactDecimal>(rise));
        if (comma == std::string_view::npos) {
            return rises;
        }
        start = comma + 1;
    }
}

std::variant<std::optional<Staircase>, InputError> ReadStaircase(const RiseTexts& texts,
                                                                 std::size_t keptChars)
{
    // The three texts go together: all empty means no staircase, while some empty names the first
    // one missing, in the order step, every, times.
    if (texts.step.empty() && texts.every.empty() && texts.times.empty()) {
        return std::nullopt;
    }
    for (const auto& [field, text] : {std::pair{InputField::RiseStep, texts.step},
                                      std::pair{InputField::RiseEvery, texts.every},
                                      std::pair{InputField::RiseTimes, texts.times}}) {
        if (text.empty()) {
            return InputError{field, InputReason::NotGiven};
        }
    }
    Staircase staircase;
    auto step = ReadRise(InputField::RiseStep, texts.step, keptChars);
    if (auto* error = std::get_if<InputError>(&step)) {
        return std::move(*error);
    }
    staircase.step = std::get<ExactDecimal>(step);
    auto every = ReadMonths(InputField::RiseEvery, texts.every);
    if (auto* error = std::get_if<InputError>(&every)) {
        return std::move(*error);
    }
    staircase.everyMonths = std::get<int32_t>(every);
    auto times = ReadMonths(InputField::RiseTimes, texts.times);
    if (auto* error = std::get_if<InputError>(&times)) {
        return std::move(*error);
    }
    staircase.times = std::get<int32_t>(times);
    return staircase;
}

// A rise's points in force from a date on.
struct RiseStep {
    YearMonth date;
    // The total since the start, not this step's own increment: three steps of 0.25 hold 0.25, 0.5
    // and 0.75.
    ExactDecimal points;
    bool fromNextPayment = false;
};

YearMonth MonthsLater(YearMonth date, int64_t months)
{
    // Months are counted from 0 so that the division carries the year: 2030.11 and 3 months is
    // 24360 + 10 + 3 = 24373, which is year 2031, remainder 1, so 2031.2.
    const int64_t index = int64_t{date.year} * 12 + (date.month - 1) + months;
    return {static_cast<int32_t>(index / 12), static_cast<int32_t>(index % 12 + 1)};
}

// The staircase's steps up to the last month the loan has a payment in;
// the later ones can have none.
std::vector<RiseStep> StaircaseSteps(const Staircase& staircase, YearMonth from,
                                     YearMonth lastPossible)
{
    std::vector<RiseStep> steps;
    ExactDecimal points{};
    for (int32_t k = 0; k < staircase.times; ++k) {
        const YearMonth date = MonthsLater(from, int64_t{k} * staircase.everyMonths);
        // Dates only grow, so the first one too late ends the list. From 2030.4 every 12 months
        // with a last month of 2032.3, the steps are 2030.4 and 2031.4. A start already too late
        // leaves the list empty, which the caller reports.
        if (lastPossible < date) {
            break;
        }
        // Ten points a thousand times stays within the sum's digits.
        points = *Sum(points, staircase.step);
        // Only the first step must meet a payment on its own date; the later ones may wait for the
        // next payment.
        steps.push_back({date, points, k > 0});
    }
    return steps;
}

// The plan's rates with the rise's points added from each step on; none
// when a rate would take more characters than the field keeps.
std::optional<RateTimeline> Risen(const RateTimeline& rates, const std::vector<RiseStep>& steps,
                                  YearMonth firstRow, std::size_t keptChars)
{
    RateTimeline risen;
    std::size_t s = 0;
    ExactDecimal rise{};
    // A step due by the first row goes into the opening rate, as no earlier row could be charged
    // without it.
    if (s < steps.size() && !(firstRow < steps[s].date)) {
        rise = steps[s++].points;
    }
    const std::optional<KeptRate> first = AddPoints(rates.first, rise, keptChars);
    if (!first) {
        return std::nullopt;
    }
    risen.first = *first;
    // The plan's rate is kept without the rise. Step points are totals, so adding them to a risen
    // rate would count earlier steps again.
    KeptRate planRate = rates.first;
    std::size_t p = 0;
    while (p < rates.later.size() || s < steps.size()) {
        // When both lists have the same date, both flags are true and one entry takes both, which
        // keeps the timeline at one rate a date. The size tests come first and guard the indexing
        // once either list has run out.
        const bool planNext = s == steps.size() ||
                              (p < rates.later.size() && !(steps[s].date < rates.later[p].date));
        const bool stepNext = p == rates.later.size() ||
                              (s < steps.size() && !(rates.later[p].date < steps[s].date));
        TimedRate timed{planNext ? rates.later[p].date : steps[s].date, {}, {}, false};
        if (stepNext) {
            rise = steps[s].points;
            timed.origin = {InputField::RiseFrom, 0};
            timed.fromNextPayment = steps[s].fromNextPayment;
            ++s;
        }
        // This comes after the step's part on purpose: on a shared date the plan's own change
        // gives its origin, and the entry may no longer wait for a later payment.
        if (planNext) {
            planRate = rates.later[p].rate;
            timed.origin = rates.later[p].origin;
            timed.fromNextPayment = false;
            ++p;
        }
        // With a plan at 1 that changes to 1.5 on the date the rise goes from 0.25 to 0.5, the
        // rates are 1.25 before and 2 from then on.
        const std::optional<KeptRate> rate = AddPoints(planRate, rise, keptChars);
        if (!rate) {
            return std::nullopt;
        }
        timed.rate = *rate;
        risen.later.push_back(timed);
    }
    return risen;
}

// Whether the plan has a payment dated from.
bool PaysIn(const Plan& plan, YearMonth from)
{
    // A bonus row counts as a payment; only prepayment rows are passed over.
    return std::any_of(plan.rows.begin(), plan.rows.end(), [&](const ScheduleRow& row) {
        return row.kind != RowKind::Prepayment && YearMonth{row.year, row.month} == from;
    });
}

}  // namespace

std::variant<RiseRequest, InputError> RiseRequestFromTexts(RepaymentMethod method,
                                                           const RiseTexts& texts)
{
    const std::size_t kept = RateBufferSize(method) - 1;
    RiseRequest request;
    // The order of reading decides which error is named when several texts are wrong: rises, then
    // the staircase, then the date.
    auto rises = ReadRises(texts.rises, kept);
    if (auto* error = std::get_if<InputError>(&rises)) {
        return std::move(*error);
    }
    request.rises = std::get<std::vector<ExactDecimal>>(std::move(rises));
    auto staircase = ReadStaircase(texts, kept);
    if (auto* error = std::get_if<InputError>(&staircase)) {
        return std::move(*error);
    }
    request.staircase = std::get<std::optional<Staircase>>(staircase);
    if (request.rises.empty() && !request.staircase) {
        return InputError{InputField::RiseFrom, InputReason::NothingToRise};
    }
    if (texts.from.empty()) {
        return InputError{InputField::RiseFrom, InputReason::NotGiven};
    }
    const std::optional<YearMonth> from = ReadYearMonth(texts.from);
    if (!from) {
        return Unreadable(InputField::RiseFrom, texts.from);
    }
    request.from = *from;
    // The staircase stands beside the plan as given.
    if (request.staircase &&
        std::find(request.rises.begin(), request.rises.end(), ExactDecimal{}) == request.rises.end()) {
        request.rises.insert(request.rises.begin(), ExactDecimal{});
    }
    // The inserted 0 counts too: rises of 0.5, 1 and 2 with a staircase make 4 + 1 = 5 and are
    // refused, while 0.5 and 1 with one make 4 and pass.
    if (request.rises.size() + (request.staircase ? 1 : 0) > kMostRiseScenarios) {
        InputError error{request.staircase ? InputField::RiseStep : InputField::Rise,
                         InputReason::TooManyScenarios};
        error.most = kMostRiseScenarios;
        return error;
    }
    return request;
}

std::variant<std::vector<RiseScenario>, InputError> ComputeRiseScenarios(
    RepaymentMethod method, const LoanTerms& terms, const PlanOptions& options,
    const RiseRequest& request)
{
    // The terms are checked first because the dates below are worked out from their start and
    // payment count.
    if (std::optional<InputError> error = TermsError(terms)) {
        return std::move(*error);
    }
    auto planRates = PlanRates(method, terms, options);
    if (auto* error = std::get_if<InputError>(&planRates)) {
        return std::move(*error);
    }
    const RateTimeline& rates = std::get<RateTimeline>(planRates);
    const std::size_t kept = RateBufferSize(method) - 1;
    const YearMonth firstRow{terms.startYear, terms.startMonth};
    const YearMonth lastPossible = MonthsLater(firstRow, int64_t{terms.paymentCount} - 1);
    // Made once because two checks return it, one before a plan is computed and one on its rows.
    const InputError noPayment =
        DatedError(InputField::RiseFrom, InputReason::NoPaymentDated, request.from, 0);

    // For a staircase, rise holds the single step, which serves the zero test and the error's
    // text; the totals are in steps.
    struct Wanted {
        bool staircase;
        ExactDecimal rise;
        std::vector<RiseStep> steps;
    };
    std::vector<Wanted> wanted;
    for (const ExactDecimal& rise : request.rises) {
        wanted.push_back({false, rise, {{request.from, rise, false}}});
    }
    if (request.staircase) {
        wanted.push_back({true, request.staircase->step,
                          StaircaseSteps(*request.staircase, request.from, lastPossible)});
    }

    std::vector<RiseScenario> scenarios;
    for (const Wanted& w : wanted) {
        RateTimeline charged = rates;
        std::variant<Plan, InputError> plan;
        // Risen would fold a step dated before the first row into the opening rate and the wrong
        // date would go unnoticed, so it is refused beforehand.
        if (request.from < firstRow || w.steps.empty()) {
            return noPayment;
        }
        // A rise of 0 takes the options as given. Through Risen it would add a dated entry with an
        // unchanged rate, and the schedule would mark that row as a rate change.
        if (w.rise.IsZero()) {
            plan = ComputePlan(method, terms, options);
        } else {
            const std::optional<RateTimeline> risen = Risen(rates, w.steps, firstRow, kept);
            if (!risen) {
                InputError error{w.staircase ? InputField::RiseStep : InputField::Rise,
                                 InputReason::RateTooLong};
                error.text = PlainText(w.rise, 32).value_or("");
                error.most = static_cast<int64_t>(kept);
                return error;
            }
            plan = ComputePlanAt(method, terms, options, *risen);
            charged = *risen;
        }
        if (auto* error = std::get_if<InputError>(&plan)) {
            return std::move(*error);
        }
        RiseScenario scenario;
        scenario.staircase = w.staircase;
        scenario.rise = w.rise;
        scenario.plan = std::get<Plan>(std::move(plan));
        scenario.rates = std::move(charged);
        // A rise of 0 adds no dated rate that could miss its payment, so for it a date without one
        // shows only in the finished rows.
        if (!PaysIn(scenario.plan, request.from)) {
            return noPayment;
        }
        const YearMonth last = scenario.plan.summary.lastDate;
        // Prepayments can end the plan before the terms do, so steps are counted against its real
        // last date: of 2030.4, 2031.4 and 2032.4, a plan ending in 2031.10 has two.
        scenario.stepsApplied = static_cast<int32_t>(
            std::count_if(w.steps.begin(), w.steps.end(),
                          [&](const RiseStep& step) { return !(last < step.date); }));
        scenarios.push_back(std::move(scenario));
    }
    return scenarios;
}
