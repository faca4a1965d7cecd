/*
 * Checks the search for the least prepayment, once or recurring, that ends a loan by a given
 * month. OutcomeWith computes the plan for one amount and sorts the result into three kinds, which
 * lets the tests judge the search from outside. One test tries each amount of the range to show
 * that the end only stays or moves earlier, and another relies on that order to check the answer
 * against the amount just below it. The rest cover plans that need no prepayment, months that
 * cannot be reached, and reading the question from text.
 */
#include "calc/engine/finish_by.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "input_error_fixture.h"
#include "plan_fixtures.h"

namespace {

using F = InputField;
using R = InputReason;
constexpr RepaymentMethod kEqualPayment = RepaymentMethod::EqualPayment;
constexpr RepaymentMethod kEqualPrincipal = RepaymentMethod::EqualPrincipal;

// An interval of 0 asks for a single prepayment and leaves until at its default.
FinishByQuestion Question(YearMonth month, YearMonth at, int32_t every = 0, YearMonth until = {})
{
    return {month, at, every, until};
}

PlanOptions Prepay(YearMonth date, int64_t amountYen, PrepaymentMode mode)
{
    PlanOptions options;
    options.prepayments.push_back({date, amountYen, mode});
    return options;
}

PlanOptions RateChange(YearMonth date, double rate)
{
    PlanOptions options;
    options.rateChanges.push_back({date, rate});
    return options;
}

PlanOptions Bonus(int32_t yen)
{
    PlanOptions options;
    options.bonusYen = yen;
    return options;
}

// What the plan with the question's prepayment of amount comes to.
struct Outcome {
    // The order of the kinds matters: it is the order in which they appear as the amount grows,
    // and the tests compare them as numbers.
    enum Kind { ShortensNothing, Ends, EndsBeforeAnotherOption } kind;
    // Filled in only for Ends; the other kinds leave it at its default.
    YearMonth end;
};

// Adds the question's prepayment to the options, computes the plan and turns its error, if any,
// into a kind. The amount is in units of 10,000 yen, like the search's answer. A reason that fits
// neither kind of error fails the test but does not stop it.
Outcome OutcomeWith(RepaymentMethod method, const LoanTerms& terms, const PlanOptions& options,
                    const FinishByQuestion& question, int64_t amount)
{
    auto plan = ComputePlan(method, terms, WithFinishingPrepayment(options, question, amount));
    if (auto* error = std::get_if<InputError>(&plan)) {
        // The field tells the two kinds of error apart: one on PrepayAt means that the amount is
        // too small, one on another field that the loan ended before that option's date.
        if (error->field != F::PrepayAt) {
            // A rate change or a prepayment dated after the plan has ended.
            EXPECT_TRUE(error->reason == R::NoPaymentDated || error->reason == R::NoMonthlyPaymentDated ||
                        error->reason == R::NothingLeftToPrepay)
                << amount << " " << static_cast<int>(error->reason);
            return {Outcome::EndsBeforeAnotherOption, {}};
        }
        EXPECT_TRUE(error->reason == R::NextPrincipalNotCovered ||
                    error->reason == R::NextPaymentRepaysNoPrincipal)
            << amount << " " << static_cast<int>(error->reason);
        return {Outcome::ShortensNothing, {}};
    }
    return {Outcome::Ends, std::get<Plan>(plan).summary.lastDate};
}

struct Case {
    const char* name;
    RepaymentMethod method;
    LoanTerms terms;
    PlanOptions options;
    FinishByQuestion question;
};

// Each question asks for an end well before the loan's own, so that some prepayment is needed: the
// first loan would run to 2045.3 and is to end by 2040.3. The second prepays 15 times, each
// January from 2030 to 2044.
const Case kCases[] = {
    {"once", kEqualPayment, Terms(10'000'000, 0.015, 240, 2025, 4), {},
     Question({2040, 3}, {2030, 1})},
    {"every year, with a rate change", kEqualPayment, Terms(30'000'000, 0.02, 420, 2025, 1),
     RateChange({2035, 1}, 0.03), Question({2045, 3}, {2030, 1}, 12, {2044, 1})},
    {"every six months after a reducing prepayment", kEqualPayment,
     Terms(20'000'000, 0.01, 300, 2025, 7), Prepay({2027, 1}, 500'000, PrepaymentMode::Reduce),
     Question({2040, 1}, {2030, 1}, 6, {2039, 1})},
    {"equal principal, once", kEqualPrincipal, Terms(20'000'000, 0.01, 240, 2025, 1), {},
     Question({2038, 12}, {2028, 6})},
};

// The balance after the payment of the question's month, in 10,000 yen
// rounded up: the search's range.
int64_t Range(const Case& c)
{
    const Plan plan = std::get<Plan>(ComputePlan(c.method, c.terms, c.options));
    int64_t balance = 0;
    for (const ScheduleRow& row : plan.rows) {
        // The loop goes on after a match, so if several rows share the month the last one gives
        // the balance. With no match the balance stays 0, which the range check in the first test
        // catches.
        if (YearMonth{row.year, row.month} == c.question.prepayAt) {
            balance = row.balance;
        }
    }
    // Adding 9,999 rounds up: 12,345 yen make 2 units and 20,000 also make 2, so the top of the
    // range always covers the whole balance.
    return (balance + 9'999) / 10'000;
}

}  // namespace

// The search is sound because the end never moves later as the amount
// grows: checked over every amount of the range, for each plan. Amounts too
// small to shorten anything come first, and last those that end the plan
// before the date of another of its options.
TEST(FinishBy, TheEndNeverMovesLaterAsTheAmountGrows)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const int64_t range = Range(c);
        // Without a real range the loop below would pass having checked next to nothing.
        ASSERT_GT(range, 100);
        // Starts from the lowest kind, so the first amount may have any outcome.
        Outcome previous{Outcome::ShortensNothing, {}};
        for (int64_t amount = 1; amount <= range; ++amount) {
            const Outcome outcome = OutcomeWith(c.method, c.terms, c.options, c.question, amount);
            ASSERT_GE(outcome.kind, previous.kind) << amount;
            if (outcome.kind == Outcome::Ends && previous.kind == Outcome::Ends) {
                // Equal ends are allowed, since neighbouring amounts often finish in the same
                // month.
                ASSERT_FALSE(previous.end < outcome.end) << amount;
            }
            previous = outcome;
        }
        // The whole balance ends the loan at the prepayment.
        const Outcome whole = OutcomeWith(c.method, c.terms, c.options, c.question, range);
        // A rate change in 2035 comes after a loan fully repaid in 2030, so that plan reports an
        // error instead of an end date.
        EXPECT_TRUE(whole.kind == Outcome::EndsBeforeAnotherOption || whole.end == c.question.prepayAt);
    }
}

TEST(FinishBy, TheLeastAmountFinishesByTheMonthAndOneLessDoesNot)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto found = FinishBy(c.method, c.terms, c.options, c.question);
        ASSERT_TRUE(std::holds_alternative<FinishByAnswer>(found));
        const FinishByAnswer& answer = std::get<FinishByAnswer>(found);
        ASSERT_GT(answer.amountTenThousands, 0);
        // Not earlier than the plan's last date, so finishing in the very month asked for is
        // enough.
        EXPECT_FALSE(c.question.month < answer.plan.summary.lastDate);
        // The plan is computed again from the amount alone, so the answer's own plan has to match
        // it.
        const Outcome least =
            OutcomeWith(c.method, c.terms, c.options, c.question, answer.amountTenThousands);
        EXPECT_EQ(least.kind, Outcome::Ends);
        EXPECT_EQ(least.end, answer.plan.summary.lastDate);
        const Outcome oneLess =
            OutcomeWith(c.method, c.terms, c.options, c.question, answer.amountTenThousands - 1);
        // One unit less may change nothing or end too late. Ending before another option's date is
        // not accepted, as it would mean that the smaller amount repaid even faster.
        EXPECT_TRUE(oneLess.kind == Outcome::ShortensNothing ||
                    (oneLess.kind == Outcome::Ends && c.question.month < oneLess.end));
        // A binary search: the given plan, then about log2 of the range.
        const double steps = std::ceil(std::log2(static_cast<double>(Range(c))));
        // For a range of 700 the logarithm is 9.5, so steps is 10 and 9 to 12 plans are accepted;
        // trying the amounts one by one could take hundreds.
        EXPECT_LE(answer.plansComputed, steps + 2);
        EXPECT_GE(answer.plansComputed, steps - 1);
    }
}

// 240 payments from 2025.4 end in 2045.3, so the first month is the exact boundary and the second
// lies well past it.
TEST(FinishBy, APlanDoneByThenNeedsNothing)
{
    const LoanTerms terms = Terms(10'000'000, 0.015, 240, 2025, 4);
    for (const YearMonth month : {YearMonth{2045, 3}, YearMonth{2050, 1}}) {
        auto found = FinishBy(kEqualPayment, terms, {}, Question(month, {2030, 1}));
        ASSERT_TRUE(std::holds_alternative<FinishByAnswer>(found));
        const FinishByAnswer& answer = std::get<FinishByAnswer>(found);
        EXPECT_EQ(answer.amountTenThousands, 0);
        EXPECT_EQ(answer.plan.rows.size(), 240u);
        // The given plan already answers the question, so no search is started.
        EXPECT_EQ(answer.plansComputed, 1);
    }
}

TEST(FinishBy, AMonthNoAmountReachesSaysWhy)
{
    const LoanTerms mortgage = Terms(30'000'000, 0.02, 420, 2025, 1);
    // The loan runs from 2025.1 to 2059.12. A prepayment does not shorten the bonus part, so its
    // end in 2059.12 is reported as the other date; 2024.12 is one month before the first payment,
    // and 601 is one above the longest interval.
    const struct {
        const char* name;
        PlanOptions options;
        FinishByQuestion question;
        InputError expected;
    } cases[] = {
        {"before the prepayment", {}, Question({2029, 12}, {2030, 1}),
         Expected(F::FinishBy, R::FinishBeforePrepayment).At(0, {2029, 12}).OtherDate({2030, 1}).error},
        {"the bonus part runs past it", Bonus(3'000'000), Question({2045, 3}, {2030, 1}),
         Expected(F::FinishBy, R::BonusPartRunsPast).At(0, {2045, 3}).OtherDate({2059, 12}).error},
        {"a prepayment where no payment is", {}, Question({2045, 3}, {2024, 12}),
         Expected(F::PrepayAt, R::NoMonthlyPaymentDated).At(0, {2024, 12}).error},
        {"recurring up to a month before it", {}, Question({2045, 3}, {2030, 1}, 12, {2029, 1}),
         Expected(F::PrepayAt, R::RecurrenceEndsBeforeStart).At(0, {2030, 1}, InputPart::End).OtherDate({2029, 1}).error},
        {"recurring too often", {}, Question({2045, 3}, {2030, 1}, 601, {2040, 1}),
         Expected(F::PrepayAt, R::OutOfRange).At(0, {2030, 1}, InputPart::Interval).Range(1, 600).error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = FinishBy(kEqualPayment, mortgage, c.options, c.question);
        ASSERT_TRUE(std::holds_alternative<InputError>(found));
        EXPECT_EQ(std::get<InputError>(found), c.expected);
    }
}

// A month may be written with a point or a hyphen, with or without a leading zero. The
// prepayment's text is a month, optionally followed by the word every, an interval in months and
// the last month, separated by colons.
TEST(FinishByFromTexts, ReadsTheMonthAndTheRecurrence)
{
    auto once = FinishByFromTexts("2045.3", "2030-01");
    ASSERT_TRUE(std::holds_alternative<FinishByQuestion>(once));
    EXPECT_EQ(std::get<FinishByQuestion>(once).month, (YearMonth{2045, 3}));
    EXPECT_EQ(std::get<FinishByQuestion>(once).prepayAt, (YearMonth{2030, 1}));
    // A text without a recurrence reads as interval 0, the same as Question's default.
    EXPECT_EQ(std::get<FinishByQuestion>(once).everyMonths, 0);
    auto yearly = FinishByFromTexts("2045.3", "2030.1:every:12:2044.1");
    ASSERT_TRUE(std::holds_alternative<FinishByQuestion>(yearly));
    EXPECT_EQ(std::get<FinishByQuestion>(yearly).everyMonths, 12);
    EXPECT_EQ(std::get<FinishByQuestion>(yearly).until, (YearMonth{2044, 1}));

    using P = InputPart;
    // The part names the piece that could not be read. A text that stops after the interval is
    // blamed on the interval, not on the missing end. An interval of 0 is readable, so it is
    // reported as out of range, with the date in place of the text.
    const struct {
        const char* month;
        const char* at;
        InputError expected;
    } cases[] = {
        {"2045", "2030.1", Expected(F::FinishBy, R::Unreadable).Text("2045", P::Date).error},
        {"2045.3", "", Expected(F::PrepayAt, R::Unreadable).Text("", P::Date).error},
        {"2045.3", "2030.1:", Expected(F::PrepayAt, R::Unreadable).Text("2030.1:").error},
        {"2045.3", "2030.1:each:12:2044.1",
         Expected(F::PrepayAt, R::Unreadable).Text("2030.1:each:12:2044.1").error},
        {"2045.3", "2030.1:every:x:2044.1",
         Expected(F::PrepayAt, R::Unreadable).Text("2030.1:every:x:2044.1", P::Interval).error},
        {"2045.3", "2030.1:every:12",
         Expected(F::PrepayAt, R::Unreadable).Text("2030.1:every:12", P::Interval).error},
        {"2045.3", "2030.1:every:12:2044",
         Expected(F::PrepayAt, R::Unreadable).Text("2030.1:every:12:2044", P::End).error},
        {"2045.3", "2030.1:every:0:2044.1",
         Expected(F::PrepayAt, R::OutOfRange).At(0, {2030, 1}, P::Interval).Range(1, 600).error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        auto read = FinishByFromTexts(c.month, c.at);
        ASSERT_TRUE(std::holds_alternative<InputError>(read));
        EXPECT_EQ(std::get<InputError>(read), c.expected);
    }
}
