/*
 * Checks how the texts of the plan options are read and which of the read options matter.
 * PlanOptionsFromTexts returns either the options or a list of errors, one for each text or row it
 * could not read. MakesPlan then tells whether the options change the rows of a schedule, and
 * MethodOptionsError names an option that the repayment method or period mode does not take. The
 * reader looks at the form of a text; whether an option suits the loan is decided later.
 */
#include "calc/engine/plan_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "input_error_fixture.h"

namespace {

// Unwraps a reading that is expected to succeed. A failure is recorded and default options are
// returned, because the ASSERT macros cannot be used in a function that returns a value; the test
// then goes on with those defaults.
PlanOptions Read(const PlanTexts& texts, RepaymentMethod method = RepaymentMethod::EqualPayment)
{
    auto read = PlanOptionsFromTexts(method, texts);
    if (const auto* errors = std::get_if<std::vector<InputError>>(&read)) {
        ADD_FAILURE() << "field " << static_cast<int>(errors->front().field) << ": "
                      << errors->front().text;
        return {};
    }
    return std::get<PlanOptions>(read);
}

}  // namespace

// The bonus and prepayment texts count in 10,000 yen, so "300" is 3,000,000 yen. A date may be
// written with a point or a hyphen, and a prepayment without a mode shortens the loan.
TEST(PlanOptionsFromTexts, ReadsEveryOption)
{
    PlanTexts texts;
    texts.bonus = "300";
    texts.bonusMonths = "7,12";
    texts.prepayments = {{"2030.1", "100", {}}, {"2031-06", "50", "reduce"}, {"2032.3", "1", "shorten"}};
    texts.rateChanges = {{"2035.1", "3.8"}};
    texts.review = Review::FiveYear;
    const PlanOptions options = Read(texts);
    EXPECT_EQ(options.bonusYen, 3'000'000);
    EXPECT_EQ(options.bonusMonths, (std::vector<int32_t>{7, 12}));
    ASSERT_EQ(options.prepayments.size(), 3u);
    EXPECT_EQ(options.prepayments[0].date, (YearMonth{2030, 1}));
    EXPECT_EQ(options.prepayments[0].amountYen, 1'000'000);
    EXPECT_EQ(options.prepayments[0].mode, PrepaymentMode::Shorten);
    EXPECT_EQ(options.prepayments[1].date, (YearMonth{2031, 6}));
    EXPECT_EQ(options.prepayments[1].mode, PrepaymentMode::Reduce);
    EXPECT_EQ(options.prepayments[2].mode, PrepaymentMode::Shorten);
    ASSERT_EQ(options.rateChanges.size(), 1u);
    EXPECT_EQ(options.rateChanges[0].annualRate, 3.8 * 0.01);
    EXPECT_EQ(options.review, Review::FiveYear);

    // No interest basis was set in the texts, so this is the default.
    EXPECT_EQ(options.interest, InterestBasis::Days);
    texts.interest = InterestBasis::Twelfths;
    // The five-year review is still set here and is read together with equal principal, a pair
    // that MethodOptionsError refuses. Reading does not judge whether options suit the method.
    EXPECT_EQ(Read(texts, RepaymentMethod::EqualPrincipal).interest, InterestBasis::Twelfths);

    // No texts: the plain schedule, bonus months at their default.
    EXPECT_EQ(Read({}).bonusMonths, (std::vector<int32_t>{6, 12}));
    texts = {};
    texts.bonusMonths = "12";
    EXPECT_EQ(Read(texts).bonusMonths, (std::vector<int32_t>{12}));
    texts = {};
    // A bonus of 0 is readable, unlike a prepayment or a changed rate of 0, which the tests below
    // expect to be refused.
    texts.bonus = "0";  // no bonus part, as a lender's table starts
    EXPECT_EQ(Read(texts).bonusYen, 0);
}

// Bonus months mean nothing without a bonus part, and a five-year review changes nothing without a
// rate change, so neither makes a plan alone. Interest by twelfths does, because it replaces the
// interest of the rows themselves.
TEST(MakesPlan, OnlyOptionsThatChangeRows)
{
    // Starts from default options and applies one change, so that each case shows the effect of a
    // single option.
    const auto with = [](auto change) {
        PlanOptions options;
        change(options);
        return options;
    };
    const struct Case {
        const char* name;
        PlanOptions options;
        bool plan;
    } cases[] = {
        {"none", {}, false},
        {"a bonus part", with([](PlanOptions& o) { o.bonusYen = 1; }), true},
        {"bonus months alone", with([](PlanOptions& o) { o.bonusMonths = {3}; }), false},
        {"the five-year review alone", with([](PlanOptions& o) { o.review = Review::FiveYear; }),
         false},
        {"a prepayment", with([](PlanOptions& o) { o.prepayments.push_back({{2030, 1}, 1}); }),
         true},
        {"a rate change", with([](PlanOptions& o) { o.rateChanges.push_back({{2030, 1}, 0.01}); }),
         true},
        {"interest by twelfths",
         with([](PlanOptions& o) { o.interest = InterestBasis::Twelfths; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakesPlan(c.options), c.plan);
    }
}

TEST(PlanOptionsFromTexts, RatesAreCutAsTheMethodsRateFieldCutsThem)
{
    PlanTexts texts;
    texts.rateChanges = {{"2030.1", "3.1415926"}};
    // The nine characters fit the equal-payment field; for equal principal the text is cut after
    // six, to "3.1415", just as in the main rate field. The method is passed to the reader for
    // this reason.
    EXPECT_EQ(Read(texts).rateChanges[0].annualRate, 3.1415926 * 0.01);
    EXPECT_EQ(Read(texts, RepaymentMethod::EqualPrincipal).rateChanges[0].annualRate,
              3.1415 * 0.01);
}

TEST(PlanOptionsFromTexts, AnUnreadableTextNamesItsFieldOccurrenceAndPart)
{
    using F = InputField;
    using P = InputPart;
    // A fee rate takes up to three digits before the point, up to four after it, and needs a digit
    // on both sides of a point that is written. The 20-digit fee is refused even though its value
    // would fit 64 unsigned bits. A bonus of 100001 stands for 1,000,010,000 yen, above the limit
    // of one billion.
    const struct Case {
        F field;
        const char* text;
    } cases[] = {
        {F::Bonus, "1,000"},
        {F::Bonus, " "},
        {F::Bonus, "100001"},  // beyond the amount field
        {F::BonusMonths, "1,6,12"},
        {F::BonusMonths, "6,13"},
        {F::BonusMonths, "6,"},
        {F::Fee, "1,000"},
        {F::Fee, " 1000"},  // digits only
        {F::Fee, "-1"},
        {F::Fee, "12345678901234567890"},
        {F::FeeRate, "2.2%"},
        {F::FeeRate, "2.12345"},  // five decimals
        {F::FeeRate, "1000"},
        {F::FeeRate, "2."},
        {F::FeeRate, ".5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One text is set and the others stay empty, so there is one error to find. The nested
        // conditional selects the member itself, which is then assigned.
        PlanTexts texts;
        (c.field == F::Bonus         ? texts.bonus
         : c.field == F::BonusMonths ? texts.bonusMonths
         : c.field == F::Fee         ? texts.fee
                                     : texts.feeRate) = c.text;
        // Occurrence 0 marks an option that cannot be repeated, and Whole says that the fault is
        // not in one part of a row.
        InputError expected{c.field, InputReason::Unreadable, 0, P::Whole};
        expected.text = c.text;
        const auto read = PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts);
        ASSERT_TRUE(std::holds_alternative<std::vector<InputError>>(read));
        // Compares the complete list, so a second error for the same text would fail as well.
        EXPECT_EQ(std::get<std::vector<InputError>>(read), std::vector<InputError>{expected});
    }

    // A row's error names its occurrence, the part at fault and what was
    // typed of it.
    const struct RowCase {
        // The mode has three states: {} leaves it out and is accepted, "shorten" or "reduce"
        // selects one, and an empty string counts as given but unreadable.
        PrepaymentTexts prepayment;
        P part;
        const char* text;
    } prepayments[] = {
        {{"2030.1", "", {}}, P::Amount, ""},
        {{"2030.1", "0", {}}, P::Amount, "0"},
        {{"2030.1", "100", "later"}, P::Mode, "later"},
        {{"2030.1", "100", ""}, P::Mode, ""},  // a mode given must be one
        {{"2030.13", "100", "shorten"}, P::Date, "2030.13"},
        {{"soon", "x", {}}, P::Date, "soon"},  // the date is read first
    };
    for (const RowCase& c : prepayments) {
        SCOPED_TRACE(c.text);
        PlanTexts texts;
        // A readable row goes first, so the faulty one is occurrence 2. This shows that
        // occurrences start at 1 and include the rows without a fault.
        texts.prepayments = {{"2030.1", "100", {}}, c.prepayment};
        InputError expected{F::Prepayment, InputReason::Unreadable, 2, c.part};
        expected.text = c.text;
        const auto read = PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts);
        ASSERT_TRUE(std::holds_alternative<std::vector<InputError>>(read));
        EXPECT_EQ(std::get<std::vector<InputError>>(read), std::vector<InputError>{expected});
    }
    // A rate of 0 is reported as unreadable here, while the same number in the loan's own rate
    // field is read and then refused by ValidateTerms.
    const struct RateCase {
        RateChangeTexts change;
        P part;
        const char* text;
    } rateChanges[] = {
        {{"2030.1", "0"}, P::Rate, "0"},
        {{"2030.1", ""}, P::Rate, ""},
        {{"soon", "2"}, P::Date, "soon"},
    };
    for (const RateCase& c : rateChanges) {
        SCOPED_TRACE(c.text);
        PlanTexts texts;
        texts.rateChanges = {{"2030.1", "3"}, c.change};
        InputError expected{F::RateChange, InputReason::Unreadable, 2, c.part};
        expected.text = c.text;
        const auto read = PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts);
        ASSERT_TRUE(std::holds_alternative<std::vector<InputError>>(read));
        EXPECT_EQ(std::get<std::vector<InputError>>(read), std::vector<InputError>{expected});
    }
}

// Reading goes on after a fault, so that a form can mark several fields at once. The order of the
// errors is bonus, bonus months, prepayments, rate changes, fee, fee rate.
TEST(PlanOptionsFromTexts, EveryUnreadableTextIsReportedInTheOrderOfTheOptions)
{
    PlanTexts texts;
    texts.bonus = "x";
    texts.bonusMonths = "13";
    // The middle row is readable and produces no error, but it still counts: the third row is
    // reported as occurrence 3, not 2.
    texts.prepayments = {{"2030.1", "y", {}}, {"2031.1", "100", {}}, {"later", "100", {}}};
    texts.rateChanges = {{"2032.1", "z"}};
    texts.fee = "1,000";
    texts.feeRate = "2%";
    const auto read = PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts);
    ASSERT_TRUE(std::holds_alternative<std::vector<InputError>>(read));
    // Each error becomes one line of text, so that a single comparison checks the number, the
    // order and the content, and a failure prints both lists.
    std::vector<std::string> found;  // field, occurrence and text of each
    for (const InputError& error : std::get<std::vector<InputError>>(read)) {
        EXPECT_EQ(error.reason, InputReason::Unreadable);
        found.push_back(std::to_string(static_cast<int>(error.field)) + "#" +
                        std::to_string(error.occurrence) + " " + error.text);
    }
    // Builds the expected line in the same format as the loop above; the two have to be changed
    // together.
    const auto field = [](InputField f, int occurrence, const char* text) {
        return std::to_string(static_cast<int>(f)) + "#" + std::to_string(occurrence) + " " + text;
    };
    EXPECT_EQ(found, (std::vector<std::string>{
                         field(InputField::Bonus, 0, "x"), field(InputField::BonusMonths, 0, "13"),
                         field(InputField::Prepayment, 1, "y"),
                         field(InputField::Prepayment, 3, "later"),
                         field(InputField::RateChange, 1, "z"), field(InputField::Fee, 0, "1,000"),
                         field(InputField::FeeRate, 0, "2%")}));
}

TEST(PlanOptionsFromTexts, FeesAreASumAndAPercentOfTheAmount)
{
    const struct Case {
        const char* fee;
        const char* feeRate;
        // In single yen, unlike the bonus and the prepayments. The largest case, nineteen nines,
        // is beyond the signed 64-bit range, so the type has to be unsigned.
        uint64_t yen;
        // The percent times 10,000: 2.2 % is 22,000 and the smallest step, 0.0001 %, is 1. Four
        // decimals are therefore held exactly in an integer.
        uint32_t millionths;
    } cases[] = {
        {"55000", "", 55'000, 0},
        {"0", "", 0, 0},
        {"", "2.2", 0, 22'000},
        {"", "2.2000", 0, 22'000},
        {"", "0.0001", 0, 1},
        {"", "999.9999", 0, 9'999'999},
        {"", "3", 0, 30'000},
        {"33000", "1.65", 33'000, 16'500},
        {"9999999999999999999", "", 9'999'999'999'999'999'999u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fee) + " " + c.feeRate);
        PlanTexts texts;
        texts.fee = c.fee;
        texts.feeRate = c.feeRate;
        const PlanOptions options = Read(texts);
        // Ends the case if no fees were read, before the optional is dereferenced.
        ASSERT_TRUE(options.fees.has_value());
        EXPECT_EQ(options.fees->yen, c.yen);
        EXPECT_EQ(options.fees->millionths, c.millionths);
        // Fees change no row: they are not a plan's option.
        EXPECT_FALSE(MakesPlan(options));
    }
    // No fee texts mean no fees at all, whereas a typed "0" gives fees of 0 yen.
    EXPECT_FALSE(Read({}).fees.has_value());
}

TEST(MethodOptionsError, WhatNoScheduleOfTheMethodTakes)
{
    PlanOptions bonus;
    bonus.bonusYen = 1'000'000;
    PlanOptions fiveYear;
    fiveYear.review = Review::FiveYear;
    PlanOptions byTwelfths;
    byTwelfths.interest = InterestBasis::Twelfths;
    PlanOptions neutral;  // options that change no row
    neutral.bonusMonths = {6};
    neutral.fees = Fees{1'000, 0};
    // Reduces the result to the field at fault, so that the expectations below fit on one line;
    // nullopt means that the method takes the options.
    const auto field = [](RepaymentMethod method, PeriodMode period, const PlanOptions& options) {
        const std::optional<InputError> error = MethodOptionsError(method, period, options);
        return error ? std::optional<InputField>(error->field) : std::nullopt;
    };
    constexpr auto kPayment = RepaymentMethod::EqualPayment;
    constexpr auto kPrincipal = RepaymentMethod::EqualPrincipal;
    EXPECT_EQ(field(kPrincipal, PeriodMode::Yearly, bonus), InputField::Yearly);
    EXPECT_EQ(field(kPrincipal, PeriodMode::Yearly, byTwelfths), InputField::Yearly);
    // The review is named in both period modes of equal principal; in yearly mode the error is not
    // put on the Yearly field.
    EXPECT_EQ(field(kPrincipal, PeriodMode::Yearly, fiveYear), InputField::Review);
    EXPECT_EQ(field(kPrincipal, PeriodMode::Monthly, fiveYear), InputField::Review);
    EXPECT_EQ(field(kPayment, PeriodMode::Monthly, byTwelfths), InputField::Interest);
    EXPECT_EQ(field(kPrincipal, PeriodMode::Monthly, bonus), std::nullopt);
    EXPECT_EQ(field(kPrincipal, PeriodMode::Monthly, byTwelfths), std::nullopt);
    // Yearly mode refuses options that change rows. Bonus months without a bonus part and fees
    // change none, so they pass.
    EXPECT_EQ(field(kPrincipal, PeriodMode::Yearly, neutral), std::nullopt);
    EXPECT_EQ(field(kPayment, PeriodMode::Monthly, fiveYear), std::nullopt);
}
