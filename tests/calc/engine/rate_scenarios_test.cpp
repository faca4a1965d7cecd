// Rates that move by points: the exact decimals they are summed in, shifts
// of a plan's rate, and rise scenarios, each against the same plan with its
// rates written out as rate changes.
#include "calc/engine/rise_scenarios.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/exact_decimal.h"
#include "calc/engine/plan.h"
#include "input_error_fixture.h"
#include "plan_fixtures.h"

namespace {

constexpr RepaymentMethod kEqualPayment = RepaymentMethod::EqualPayment;
constexpr RepaymentMethod kEqualPrincipal = RepaymentMethod::EqualPrincipal;

// A plan as a front end makes it: field texts and option texts, 3,000万円
// from January 2025.
struct Texts {
    // Taken as typed, so a text longer than the rate field keeps is cut when it is read:
    // "1.500000009" counts as 1.5.
    std::string rate;
    std::string count;
    std::string month = "1";
    // Each entry is date:rate, as in "2030.4:1.7". The rate replaces the one in force.
    std::vector<std::string> changes;
    // Each entry is date:points, as in "2030.4:-0.25". The points are added to the rate in force,
    // so at 1.2 % this makes 0.95 %.
    std::vector<std::string> shifts;
    // Each entry is date:amount, with an optional third part for the mode.
    std::vector<std::string> prepayments;
    std::string bonus;
    Review review = Review::Each;

    // The default of 420 payments from January 2025 puts the last payment in 2059.12. The cases
    // dated 2060.1 rely on this, being one month too late.
    explicit Texts(std::string rate_, std::string count_ = "420")
        : rate(std::move(rate_)), count(std::move(count_)) {}
    // The setters replace the whole list rather than adding to it, and return the object itself,
    // so one expression can chain several of them and be copied into a case.
    Texts& Changes(std::vector<std::string> texts) { changes = std::move(texts); return *this; }
    Texts& Shifts(std::vector<std::string> texts) { shifts = std::move(texts); return *this; }
    Texts& Prepay(std::vector<std::string> texts) { prepayments = std::move(texts); return *this; }
    Texts& Bonus(std::string text) { bonus = std::move(text); return *this; }
    Texts& FiveYear() { review = Review::FiveYear; return *this; }
};

// The last three texts describe a staircase and are empty by default, so a call with two arguments
// asks for plain rises. A call that leaves out just the last one makes the staircase whose count
// is missing.
RiseTexts Rise(std::string_view rises, std::string_view from, std::string_view step = {},
               std::string_view every = {}, std::string_view times = {})
{
    RiseTexts texts;
    texts.rises = rises;
    texts.from = from;
    texts.step = step;
    texts.every = every;
    texts.times = times;
    return texts;
}

// The principal of 3000 and the year 2025 are fixed here, so a case varies just the month, rate
// and count.
LoanTerms TermsOf(RepaymentMethod method, const Texts& t)
{
    return TermsFromFields(method, {"3000", "2025", t.month, t.rate, t.count});
}

// Turns the typed texts into options. The final std::get throws when a text is refused, so this
// suits readable texts; tests of unreadable ones call PlanOptionsFromTexts themselves and look at
// its errors.
PlanOptions OptionsOf(RepaymentMethod method, const Texts& t)
{
    PlanTexts texts;
    for (const std::string& change : t.changes) {
        const auto parts = Parts(change);
        // A missing second part is passed on as an empty text, which leaves it to the reader of
        // the options to accept or refuse it.
        texts.rateChanges.push_back({parts[0], PartAt(parts, 1).value_or("")});
    }
    for (const std::string& shift : t.shifts) {
        const auto parts = Parts(shift);
        texts.rateShifts.push_back({parts[0], PartAt(parts, 1).value_or("")});
    }
    for (const std::string& prepayment : t.prepayments) {
        const auto parts = Parts(prepayment);
        // The mode stays optional instead of becoming an empty text, so a prepayment typed without
        // a mode can be told from one that ends in a bare colon.
        texts.prepayments.push_back({parts[0], PartAt(parts, 1).value_or(""), PartAt(parts, 2)});
    }
    texts.bonus = t.bonus;
    texts.review = t.review;
    return std::get<PlanOptions>(PlanOptionsFromTexts(method, texts));
}

// Hands back the plan or the one error ComputePlan found. The invalid cases need that error
// itself, while the comparisons go through PlanOf.
std::variant<Plan, InputError> Computed(RepaymentMethod method, const Texts& t)
{
    return ComputePlan(method, TermsOf(method, t), OptionsOf(method, t));
}

// An invalid plan is recorded as a failure and replaced by an empty one. The failure matters when
// both sides of a comparison are invalid, since two empty plans would otherwise match.
Plan PlanOf(RepaymentMethod method, const Texts& t)
{
    auto plan = Computed(method, t);
    if (auto* error = std::get_if<InputError>(&plan)) {
        ADD_FAILURE() << "invalid plan: " << testing::PrintToString(*error);
        return {};
    }
    return std::get<Plan>(plan);
}

// Rows, their notes and the summary alike.
void ExpectSamePlan(const Plan& plan, const Plan& expected)
{
    // The loop indexes both lists by the same i, so the sizes have to agree first. The options are
    // not compared, which lets a plan given shifts match one given rate changes.
    ASSERT_EQ(plan.rows.size(), expected.rows.size());
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const ScheduleRow& a = plan.rows[i];
        const ScheduleRow& b = expected.rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " " << a.year << "." << a.month);
        EXPECT_EQ(a.period, b.period);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.payment, b.payment);
        EXPECT_EQ(a.principal, b.principal);
        EXPECT_EQ(a.interest, b.interest);
        EXPECT_EQ(a.unpaidInterest, b.unpaidInterest);
        EXPECT_EQ(a.balance, b.balance);
        EXPECT_EQ(a.note.rateChanged, b.note.rateChanged);
        EXPECT_EQ(a.note.annualRate, b.note.annualRate);
        EXPECT_EQ(a.note.newInstalment, b.note.newInstalment);
    }
    EXPECT_EQ(plan.summary.totalPayment, expected.summary.totalPayment);
    EXPECT_EQ(plan.summary.totalInterest, expected.summary.totalInterest);
    EXPECT_EQ(plan.summary.lastDate, expected.summary.lastDate);
}

// The star applies to the percent member and not to what ReadRate returns. It is not checked, so
// the text must be a number that ReadRate can read.
ExactDecimal Points(const char* text)
{
    return *ReadRate(text, 9).percent;
}

// Sums are compared as plain text, so a digit lost or gained shows up, which a comparison of
// doubles could hide.
TEST(ExactDecimal, SumsAndPlainTexts)
{
    const struct {
        const char* a;
        const char* b;
        const char* sum;  // nullptr: more digits than kept
    } cases[] = {
        {"1.2", "+0.5", "1.7"},
        {"1.2", "-0.25", "0.95"},
        {"1.25", "-1.25", "0"},
        {"0.5", "-1", "-0.5"},
        {"1e1", "+0.5", "10.5"},         // the exponent is read as the field reads it
        {"1.50000", "+0.5", "2"},        // trailing zeros are no digits
        {"0.001", "+1000", "1000.001"},
        {"1e20", "+1e-20", nullptr},     // 41 digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        const std::optional<ExactDecimal> sum = Sum(Points(c.a), Points(c.b));
        if (c.sum == nullptr) {
            // Either step may give the refusal: Sum may return nothing, or PlainText may find no
            // text within 20 characters. 1e20 + 1e-20 needs a digit for each place from 10^20 down
            // to 10^-20, which makes 41.
            EXPECT_FALSE(sum && PlainText(*sum, 20));
        } else {
            // The sum is dereferenced on the next line, so a missing one has to end the test here.
            ASSERT_TRUE(sum);
            EXPECT_EQ(PlainText(*sum, 20), std::optional<std::string>(c.sum));
        }
    }
    // The limit counts characters, the decimal point included: "1.23456" has six digits but takes
    // seven characters, so it fits 7 and not 6.
    EXPECT_EQ(PlainText(Points("1.23456"), 7), std::optional<std::string>("1.23456"));
    EXPECT_EQ(PlainText(Points("1.23456"), 6), std::nullopt);
    EXPECT_EQ(PlainText(Points("1e-9999"), 9), std::nullopt);  // measured, never written out
    // Order and equality go by value, not by spelling. 9.99 is below 10 though its text is longer,
    // 10 is not below 1e1 because they are equal, and 1.0 equals 1.
    EXPECT_TRUE(Less(Points("-0.5"), Points("0")));
    EXPECT_TRUE(Less(Points("9.99"), Points("10")));
    EXPECT_FALSE(Less(Points("10"), Points("1e1")));
    EXPECT_EQ(Points("1.0"), Points("1"));
}

// The shifted plan and the written one go through the same computation, so a difference between
// them comes from how the shifts were turned into rates.
TEST(RateShift, IsTheExactSumOfTheRateInForceAndThePoints)
{
    // Shifts build on one another by date. With 2 % set in 2028.1, the -0.25 of 2030.4 makes 1.75
    // and the +1 of 2036.1 makes 2.75, although the +1 is typed first. A later rate change starts
    // afresh: after +1 makes 2.2, a change to 3 gives 3 and not 4.
    const struct {
        const char* name;
        RepaymentMethod method;
        Texts shifted;
        Texts written;
    } cases[] = {
        {"1.2 and +0.5 make 1.7", kEqualPayment, Texts("1.2", "420").Shifts({"2030.4:+0.5"}),
         Texts("1.2", "420").Changes({"2030.4:1.7"})},
        {"lowered by a quarter point", kEqualPayment, Texts("1.2", "420").Shifts({"2030.4:-0.25"}),
         Texts("1.2", "420").Changes({"2030.4:0.95"})},
        {"after a rate change, in date order whatever the order given", kEqualPayment,
         Texts("1.2", "420").Changes({"2028.1:2"}).Shifts({"2036.1:+1", "2030.4:-0.25"}),
         Texts("1.2", "420").Changes({"2028.1:2", "2030.4:1.75", "2036.1:2.75"})},
        {"a rate change after a shift sets the rate", kEqualPayment,
         Texts("1.2", "420").Changes({"2032.1:3"}).Shifts({"2030.4:+1"}),
         Texts("1.2", "420").Changes({"2030.4:2.2", "2032.1:3"})},
        {"a rate's cut and exponent are as its reader keeps them", kEqualPayment,
         Texts("1.500000009", "420").Shifts({"2030.4:+0.5"}),  // the field keeps "1.5000000"
         Texts("1.500000009", "420").Changes({"2030.4:2"})},
        {"an exponent", kEqualPayment, Texts("15e-1", "420").Shifts({"2030.4:+1e-1"}),
         Texts("1.5", "420").Changes({"2030.4:1.6"})},
        {"equal principal", kEqualPrincipal, Texts("1.2", "420").Shifts({"2030.4:+1"}),
         Texts("1.2", "420").Changes({"2030.4:2.2"})},
        {"the five-year review", kEqualPayment,
         Texts("1.2", "420").Shifts({"2027.1:+1", "2029.1:+1"}).FiveYear(),
         Texts("1.2", "420").Changes({"2027.1:2.2", "2029.1:3.2"}).FiveYear()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSamePlan(PlanOf(c.method, c.shifted), PlanOf(c.method, c.written));
    }
}

// In a rate change "+1" means a rate of 1 %. Read as a shift it would give 1.2 + 1 = 2.2 %.
TEST(RateShift, ALeadingSignInARateChangeIsStillARate)
{
    const Texts signed_ = Texts("1.2", "420").Changes({"2030.4:+1"});
    const Texts plain = Texts("1.2", "420").Changes({"2030.4:1"});
    ExpectSamePlan(PlanOf(kEqualPayment, signed_), PlanOf(kEqualPayment, plain));
    // The options hold the rate as a fraction, so 1 % is 0.01.
    EXPECT_EQ(OptionsOf(kEqualPayment, signed_).rateChanges[0].annualRate, 0.01);
}

// Covers two stages of refusal: readable shifts that do not fit the plan, found by ComputePlan,
// and then texts that PlanOptionsFromTexts cannot read.
TEST(RateShift, InvalidShiftsNameTheOptionItsDateAndWhatIsWrong)
{
    using F = InputField;
    using R = InputReason;
    using P = InputPart;
    // The number in At counts the options as typed, from 1, and not by date: of "2031.1",
    // "2030.4", "2030.4" the third is named, though its date comes before that of the first. The
    // sign is judged on the running sum: 1.2 + 1 - 3 = -0.8, so the second shift is at fault and
    // not the first.
    const struct {
        const char* name;
        RepaymentMethod method;
        Texts texts;
        Expected expected;
    } cases[] = {
        {"more characters than the field keeps", kEqualPrincipal,
         Texts("9.9999", "420").Shifts({"2030.4:+0.1"}),  // 10.0999 takes seven
         Expected(F::RateShift, R::RateTooLong).At(1, {2030, 4}, P::Rate).Range(0, 6)},
        {"to 0", kEqualPayment, Texts("1.2", "420").Shifts({"2030.4:-1.2"}),
         Expected(F::RateShift, R::RateNotPositive).At(1, {2030, 4}, P::Rate)},
        {"below 0, after a rise", kEqualPayment,
         Texts("1.2", "420").Shifts({"2030.4:+1", "2031.4:-3"}),
         Expected(F::RateShift, R::RateNotPositive).At(2, {2031, 4}, P::Rate)},
        {"a shift and a rate change on one date", kEqualPayment,
         Texts("1.2", "420").Changes({"2030.4:2"}).Shifts({"2030.4:+1"}),
         Expected(F::RateShift, R::RateChangesTwice).At(1, {2030, 4})},
        {"two shifts on one date", kEqualPayment,
         Texts("1.2", "420").Shifts({"2031.1:+1", "2030.4:+1", "2030.4:+1"}),
         Expected(F::RateShift, R::RateChangesTwice).At(3, {2030, 4})},
        {"two rate changes on one date, beside a shift", kEqualPayment,
         Texts("1.2", "420").Changes({"2030.4:2", "2030.4:3"}).Shifts({"2031.1:+1"}),
         Expected(F::RateChange, R::RateChangesTwice).At(2, {2030, 4})},
        {"on the first payment", kEqualPayment, Texts("1.2", "420").Shifts({"2025.1:+1"}),
         Expected(F::RateShift, R::RateChangeOnFirstPayment).At(1, {2025, 1}).FirstPayment({2025, 1})},
        {"after the last payment", kEqualPayment, Texts("1.2", "420").Shifts({"2060.1:+1"}),
         Expected(F::RateShift, R::NoPaymentDated).At(1, {2060, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plan = Computed(c.method, c.texts);
        // Computed is used rather than PlanOf because the error is the expected result here.
        ASSERT_TRUE(std::holds_alternative<InputError>(plan));
        EXPECT_EQ(std::get<InputError>(plan), c.expected.error);
    }

    // These texts never reach ComputePlan. They go past OptionsOf, whose std::get would throw on
    // the errors wanted here.
    const struct {
        const char* text;
        Expected expected;
    } unreadable[] = {
        {"2030.4:+1%", Expected(F::RateShift, R::Unreadable).Text("+1%", P::Rate, 1)},
        {"2030.4:", Expected(F::RateShift, R::Unreadable).Text("", P::Rate, 1)},
        {"2030.4:1234567890", Expected(F::RateShift, R::Unreadable).Text("1234567890", P::Rate, 1)},
        {"2030:+1", Expected(F::RateShift, R::Unreadable).Text("2030", P::Date, 1)},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.text);
        const auto parts = Parts(c.text);
        PlanTexts texts;
        // Each text in the table has a colon, so a second part exists, and for "2030.4:" it is the
        // empty text that the error quotes.
        texts.rateShifts = {{parts[0], parts[1]}};
        auto options = PlanOptionsFromTexts(kEqualPayment, texts);
        ASSERT_TRUE(std::holds_alternative<std::vector<InputError>>(options));
        // Comparing whole lists also checks that one bad text gives one error, with no second one
        // following from it.
        EXPECT_EQ(std::get<std::vector<InputError>>(options),
                  std::vector<InputError>{c.expected.error});
    }
}

// The rise texts are read first, and an error in them is returned before the plan's own texts are
// looked at. Errors in the plan itself come back from ComputeRiseScenarios.
std::variant<std::vector<RiseScenario>, InputError> Scenarios(RepaymentMethod method,
                                                              const Texts& t,
                                                              const RiseTexts& rise)
{
    auto request = RiseRequestFromTexts(method, rise);
    if (auto* error = std::get_if<InputError>(&request)) {
        return *error;
    }
    return ComputeRiseScenarios(method, TermsOf(method, t), OptionsOf(method, t),
                                std::get<RiseRequest>(request));
}

// For cases expected to be valid: an error is recorded as a failure and an empty list takes the
// place of the scenarios.
std::vector<RiseScenario> ScenariosOf(RepaymentMethod method, const Texts& t, const RiseTexts& rise)
{
    auto scenarios = Scenarios(method, t, rise);
    if (auto* error = std::get_if<InputError>(&scenarios)) {
        ADD_FAILURE() << "invalid scenarios: " << testing::PrintToString(*error);
        return {};
    }
    return std::get<std::vector<RiseScenario>>(scenarios);
}

// A rise lifts the whole path of rates from its date on, including rates that the plan's own
// changes and shifts set later.
TEST(RiseScenarios, EachRiseIsThePlanWithItsRatesWrittenOut)
{
    // 1.2 % with its own later rate change and shift, risen from 2030.4 on.
    const Texts own = Texts("1.2", "420").Changes({"2035.1:2"}).Shifts({"2037.1:+0.5"}).Prepay({"2040.1:300"}).Bonus("300");
    // The scenarios come in the order typed, 0, 1, 0.25, and the indexes below depend on it.
    const std::vector<RiseScenario> scenarios =
        ScenariosOf(kEqualPayment, own, Rise("0,1,0.25", "2030.4"));
    ASSERT_EQ(scenarios.size(), 3u);
    // A rise of 0 has to give back the plan untouched.
    ExpectSamePlan(scenarios[0].plan, PlanOf(kEqualPayment, own));
    Texts plusOne = own;
    // The plan's own rates are 1.2, then 2 from 2035.1, then 2 + 0.5 = 2.5 from 2037.1. One point
    // more on each, from 2030.4, makes 2.2, 3 and 3.5.
    plusOne.changes = {"2030.4:2.2", "2035.1:3", "2037.1:3.5"};
    // The shift is already summed into the 2037.1 entry. Left in place, it would share that date
    // with a rate change, and such a plan is refused.
    plusOne.shifts = {};
    ExpectSamePlan(scenarios[1].plan, PlanOf(kEqualPayment, plusOne));
    Texts plusQuarter = own;
    // The same path raised by a quarter point: 1.2, 2 and 2.5 become 1.45, 2.25 and 2.75.
    plusQuarter.changes = {"2030.4:1.45", "2035.1:2.25", "2037.1:2.75"};
    plusQuarter.shifts = {};
    ExpectSamePlan(scenarios[2].plan, PlanOf(kEqualPayment, plusQuarter));
    // The scenario keeps the plan's options as given.
    EXPECT_EQ(scenarios[1].plan.options.rateShifts.size(), 1u);

    // From the first payment, the loan's own rate rises.
    const Texts higher = Texts("2.2", "420");
    ExpectSamePlan(ScenariosOf(kEqualPrincipal, Texts("1.2", "420"), Rise("1", "2025.1"))[0].plan,
                   PlanOf(kEqualPrincipal, higher));
}

// A staircase adds its step again at each interval, so each of its rates is the one before plus
// the step.
TEST(RiseScenarios, AStaircaseIsItsRateChangesWrittenOut)
{
    const Texts plan = Texts("1.2", "36");  // last payment 2027.12
    // No rises are typed, yet two scenarios come back: the plan as it stands is put first, and the
    // staircase follows it.
    const std::vector<RiseScenario> scenarios =
        ScenariosOf(kEqualPayment, plan, Rise("", "2025.4", "0.25", "12", "8"));
    ASSERT_EQ(scenarios.size(), 2u);
    ExpectSamePlan(scenarios[0].plan, PlanOf(kEqualPayment, plan));
    EXPECT_FALSE(scenarios[0].staircase);
    // Three steps fall on payments; five after the last are dropped.
    const Texts written = Texts("1.2", "36").Changes({"2025.4:1.45", "2026.4:1.7", "2027.4:1.95"});
    ExpectSamePlan(scenarios[1].plan, PlanOf(kEqualPayment, written));
    EXPECT_TRUE(scenarios[1].staircase);
    EXPECT_EQ(scenarios[1].stepsApplied, 3);
    // For a staircase, rise holds the points of a single step, not the 0.75 reached after three.
    EXPECT_EQ(scenarios[1].rise, Points("0.25"));

    // Once the monthly part is repaid, a step in a month without a payment
    // is taken at the next bonus payment.
    const Texts bonus = Texts("1.2", "120").Prepay({"2026.1:2700"}).Bonus("300");
    Texts bonusWritten = bonus;
    // Two steps two months apart fall in 2026.1 and 2026.3. The prepayment of 2026.1 ends the
    // monthly part, so March has no payment and its step moves to the bonus payment of 2026.6,
    // going from 2.2 to 3.2.
    bonusWritten.changes = {"2026.1:2.2", "2026.6:3.2"};
    const std::vector<RiseScenario> gap =
        ScenariosOf(kEqualPayment, bonus, Rise("0", "2026.1", "1", "2", "2"));
    ExpectSamePlan(gap[1].plan, PlanOf(kEqualPayment, bonusWritten));
    // The step taken late still counts as applied, unlike those dropped after the last payment.
    EXPECT_EQ(gap[1].stepsApplied, 2);
}

TEST(RiseScenarios, InvalidRisesNameTheOptionOrTheValue)
{
    using F = InputField;
    using R = InputReason;
    const Texts plan = Texts("1.2", "420");
    // At most four scenarios are allowed, counting the plan itself and the staircase: rises 1, 2,
    // 3 with the added 0 and a staircase make five. Repeats are found by value and quoted as
    // typed, so "1.0" repeats "1". Lengths are checked on the resulting rate: 9.2345678 + 4 × 0.25
    // = 10.2345678 takes ten characters where nine are allowed. An error on the date alone carries
    // the number 0.
    const struct {
        const char* name;
        RepaymentMethod method;
        Texts texts;
        RiseTexts rise;
        Expected expected;
    } cases[] = {
        {"no date", kEqualPayment, plan, Rise("1", ""), Expected(F::RiseFrom, R::NotGiven)},
        {"a date but no rise", kEqualPayment, plan, Rise("", "2030.4"), Expected(F::RiseFrom, R::NothingToRise)},
        {"an unreadable date", kEqualPayment, plan, Rise("1", "2030"), Expected(F::RiseFrom, R::Unreadable).Text("2030")},
        {"a date without a payment", kEqualPayment, plan, Rise("0,1", "2060.1"),
         Expected(F::RiseFrom, R::NoPaymentDated).At(0, {2060, 1})},
        {"before the first payment", kEqualPayment, plan, Rise("1", "2024.12"),
         Expected(F::RiseFrom, R::NoPaymentDated).At(0, {2024, 12})},
        {"a rise of 0 alone, a date without a payment", kEqualPayment, plan, Rise("0", "2060.1"),
         Expected(F::RiseFrom, R::NoPaymentDated).At(0, {2060, 1})},
        {"five rises", kEqualPayment, plan, Rise("0,1,2,3,4", "2030.4"),
         Expected(F::Rise, R::TooManyScenarios).Range(0, 4)},
        {"four rises without 0 and a staircase", kEqualPayment, plan,
         Rise("1,2,3", "2030.4", "1", "12", "2"), Expected(F::RiseStep, R::TooManyScenarios).Range(0, 4)},
        {"a rise given twice", kEqualPayment, plan, Rise("1,0.5,1.0", "2030.4"),
         Expected(F::Rise, R::RiseRepeated).Text("1.0")},
        {"above 10", kEqualPayment, plan, Rise("10.5", "2030.4"),
         Expected(F::Rise, R::OutOfRange).Text("10.5").Range(0, 10)},
        {"below 0", kEqualPayment, plan, Rise("-1", "2030.4"),
         Expected(F::Rise, R::OutOfRange).Text("-1").Range(0, 10)},
        {"an empty value", kEqualPayment, plan, Rise("1,,2", "2030.4"), Expected(F::Rise, R::Unreadable)},
        {"a unit", kEqualPayment, plan, Rise("1%", "2030.4"), Expected(F::Rise, R::Unreadable).Text("1%")},
        {"a staircase without its count", kEqualPayment, plan, Rise("", "2030.4", "1", "12"),
         Expected(F::RiseTimes, R::NotGiven)},
        {"a staircase of no months", kEqualPayment, plan, Rise("", "2030.4", "1", "0", "3"),
         Expected(F::RiseEvery, R::OutOfRange).Text("0").Range(1, 1000)},
        {"a rise past the field's characters", kEqualPrincipal, Texts("9.9999", "420"),
         Rise("0,0.1", "2030.4"), Expected(F::Rise, R::RateTooLong).Text("0.1").Range(0, 6)},
        {"a step past the field's characters", kEqualPayment, Texts("9.2345678", "420"),  // 10.2345678 at the fourth step
         Rise("", "2030.4", "0.25", "12", "4"), Expected(F::RiseStep, R::RateTooLong).Text("0.25").Range(0, 9)},
        {"the plan's own error", kEqualPayment, Texts("1.2", "420").Shifts({"2031.1:-5"}),
         Rise("1", "2030.4"), Expected(F::RateShift, R::RateNotPositive).At(1, {2031, 1}, InputPart::Rate)},
    };
    // The last case has sound rises but a shift to 1.2 - 5 = -3.8 %, and the error must name that
    // shift rather than the rise.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scenarios = Scenarios(c.method, c.texts, c.rise);
        ASSERT_TRUE(std::holds_alternative<InputError>(scenarios));
        EXPECT_EQ(std::get<InputError>(scenarios), c.expected.error);
    }
}

}  // namespace
