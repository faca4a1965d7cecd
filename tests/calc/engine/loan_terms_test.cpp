/*
 * Checks the path from the texts of the calculator's input fields to loan terms that are accepted
 * or refused. Small readers turn one text into one value (an amount, a payment count, a rate),
 * TermsFromFields combines them into LoanTerms, and ValidateTerms, TermsError and TermsErrors
 * judge the result. Reading does not refuse anything itself: an unreadable text becomes a value
 * such as 0, which the judging step then rejects. The tests cover the small readers first, then
 * the ranges, then whole sets of field texts, and most work from tables of cases whose text or
 * name is traced on failure.
 */
#include "calc/engine/loan_terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "calc/engine/digits.h"
#include "input_error_fixture.h"

namespace {

// Terms inside the accepted ranges, which a test then spoils in one or two fields, so that a
// refusal can be put down to the change and not to the starting point. The period mode keeps its
// default.
LoanTerms ValidTerms()
{
    LoanTerms terms;
    terms.amountYen = 10'000'000;
    terms.startYear = 2004;
    terms.startMonth = 4;
    terms.annualRate = 0.03;
    terms.paymentCount = 12;
    return terms;
}

}  // namespace

// The amount field counts in units of 10,000 yen, so 100,000 units are the limit of 1,000,000,000
// yen and 100,001 units are the first refused entry. The loop takes each entry through text, as
// typing would, and runs one step past the limit to see both sides of it.
TEST(AmountField, EveryEntryUpToOneBillionYenIsAcceptedAndNoneBeyond)
{
    LoanTerms terms = ValidTerms();
    for (uint32_t units = 1; units <= 100'001; ++units) {
        terms.amountYen = AmountYenFromField(ReadUnsignedField(std::to_string(units)));
        // An assertion that ends the test at the first wrong entry; otherwise one mistake could
        // print up to 100,001 failures.
        ASSERT_EQ(ValidateTerms(terms), units <= 100'000) << units;
        if (units <= 100'000) {
            // The product is formed in 32 unsigned bits; its largest value here, 100,000 x 10,000
            // = 1,000,000,000, fits both that type and int32_t.
            ASSERT_EQ(terms.amountYen, static_cast<int32_t>(units * 10'000));
        }
    }
    // Products beyond 32 bits do not wrap back into the accepted range.
    for (const uint32_t units : {214'749u, 429'497u, 429'496'730u, 4'294'967'295u}) {
        // 214,749 units make 2,147,490,000 yen, just beyond INT32_MAX. 429,497 units make
        // 4,294,970,000, which cut to 32 bits would be 2,704, a plausible small amount;
        // 429,496,730 units would likewise come out as 4,000.
        SCOPED_TRACE(units);
        terms.amountYen = AmountYenFromField(units);
        // Asks for more than a refusal: the amount has to stay above the limit, since a product
        // wrapped to a negative number would be refused too and hide the wrap.
        EXPECT_GT(terms.amountYen, 1'000'000'000);
        EXPECT_FALSE(ValidateTerms(terms));
    }
}

// The years are turned into the text of a payment count, not a number, so the result goes through
// the same reading and range check as a count typed directly: "35" becomes "420".
TEST(PaymentCountFromYears, TwelvePaymentsAYearReadAsTheCountFieldReadsThem)
{
    // Blank years give an empty count, while years that are not a whole number give "0", so
    // nothing entered stays distinct from something unreadable. The last case, 4,294,967,295 x 12
    // = 51,539,607,540, needs more than 32 bits and has to appear in full.
    const struct Case {
        const char* years;
        const char* count;
    } cases[] = {
        {"35", "420"},
        {" 35 ", "420"},
        {"1", "12"},
        {"83", "996"},
        {"84", "1008"},  // more than a calculator takes: the count is refused
        {"", ""},
        {"  ", ""},
        {"0", "0"},
        {"35年", "0"},
        {"3.5", "0"},
        {"4294967295", "51539607540"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.years);
        EXPECT_EQ(PaymentCountFromYears(c.years), c.count);
    }
    // Follows the derived text through TermsFromFields, to show that 35 years arrive as 420
    // payments in the terms.
    EXPECT_EQ(TermsFromFields(RepaymentMethod::EqualPayment,
                              {"1000", "2004", "4", "3", PaymentCountFromYears("35")})
                  .paymentCount,
              420);
    // The eleven-digit product is beyond what the unsigned field can hold and reads as 0. A huge
    // number of years therefore ends as a refused count and not as a wrapped one that might look
    // valid.
    EXPECT_EQ(ReadUnsignedField(PaymentCountFromYears("4294967295")), 0u);
}

// The conversion keeps the 32 bits and reads them as two's complement: values up to 2,147,483,647
// are unchanged, and 4,294,967,295 becomes -1. A reading that large thus falls below the lower
// limit of a range check instead of passing as positive.
TEST(SignedFromField, ReadingsOf2To31AndAboveBecomeNegative)
{
    EXPECT_EQ(SignedFromField(2004), 2004);
    EXPECT_EQ(SignedFromField(2147483647u), 2147483647);
    EXPECT_EQ(SignedFromField(2147483648u), INT32_MIN);
    EXPECT_EQ(SignedFromField(4294967295u), -1);
}

TEST(ReadRatePercent, FollowsTheDecimalGrammarAndTheFieldBuffer)
{
    // What the number used and what the field holds, so that the command
    // line can say what it did not read.
    const struct Case {
        // Passed as a C string, so the full-width digit is counted in its UTF-8 bytes: one
        // character, three held.
        const char* text;
        // The characters the field can hold, which is one less than its buffer because of the
        // terminator.
        std::size_t maxChars;
        // Written as the percent times 0.01 where the decimal fraction could differ in its last
        // bit, because the comparison is exact.
        double rate;
        // The characters up to the end of the number, including blanks and a sign before it; 0
        // when no number was found. An exponent without digits does not count, so "2e+" uses 1.
        std::size_t used;
        // The characters left after the cut to maxChars. More held than used means that something
        // after the number was ignored, as in "3.5.1" with 5 against 3.
        std::size_t held;
    } cases[] = {
        {"3", 9, 0.03, 1, 1},
        {"2.5", 9, 2.5 * 0.01, 3, 3},
        {"3.1415926", 9, 3.1415926 * 0.01, 9, 9},
        {"3.1415926", 6, 3.1415 * 0.01, 6, 6},  // the principal calculator's 7-byte buffer
        {"0.0001", 9, 0.0001 * 0.01, 6, 6},
        {".5", 9, 0.5 * 0.01, 2, 2},
        {"5.", 9, 5.0 * 0.01, 2, 2},
        {"1d1", 9, 10.0 * 0.01, 3, 3},
        {"1D1", 9, 10.0 * 0.01, 3, 3},
        {"1e1", 9, 10.0 * 0.01, 3, 3},
        {"1E+1", 9, 10.0 * 0.01, 4, 4},
        {"25e-1", 9, 2.5 * 0.01, 5, 5},
        {"2e", 9, 2.0 * 0.01, 1, 2},    // a malformed exponent is ignored
        {"2e+", 9, 2.0 * 0.01, 1, 3},
        {"2d-x", 9, 2.0 * 0.01, 1, 4},
        {"3%", 9, 0.03, 1, 2},          // anything after the number is ignored
        {"3.5.1", 9, 3.5 * 0.01, 3, 5},
        {" \t\n\v\f\r3", 9, 0.03, 7, 7},
        {"+3", 9, 0.03, 2, 2},
        {"-1", 9, -0.01, 2, 2},
        {"0", 9, 0.0, 1, 1},
        {"", 9, 0.0, 0, 0},
        {"abc", 9, 0.0, 0, 3},
        {".", 9, 0.0, 0, 1},
        {"-", 9, 0.0, 0, 1},
        {"e5", 9, 0.0, 0, 2},
        {"３", 9, 0.0, 0, 3},            // full-width digits
        {"1e-9999", 9, 0.0, 7, 7},
        {"000000003", 9, 0.03, 9, 9},
        {"0000000003", 9, 0.0, 9, 9},   // the digit falls outside the buffer
        {"12345678901234567890123", 100, 12345678901234567890123.0 * 0.01, 23, 23},
        {"1.7976931348623157e308", 100, 1.7976931348623157e308 * 0.01, 22, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RateReading reading = ReadRate(c.text, c.maxChars);
        EXPECT_EQ(reading.annualRate, c.rate);
        EXPECT_EQ(reading.used, c.used);
        EXPECT_EQ(reading.held, c.held);
        // The shorter function has to give the same rate as ReadRate, just without the character
        // counts.
        EXPECT_EQ(ReadRatePercent(c.text, c.maxChars), c.rate);
    }
}

// A number too large for a double becomes infinity and not an error. The largest double is about
// 1.8e308, so 2e308 is already beyond it, and the 21-digit exponent shows that the exponent itself
// does not wrap. ValidateTerms accepts such a rate, as its table below shows.
TEST(ReadRatePercent, OverflowGivesAnInfiniteRate)
{
    for (const char* text : {"9e9999", "1e309", "2e308", "1d999999999999999999999"}) {
        SCOPED_TRACE(text);
        const double rate = ReadRatePercent(text, 100);
        EXPECT_TRUE(std::isinf(rate));
        // std::isinf is true for both infinities, so the sign needs its own check.
        EXPECT_GT(rate, 0.0);
    }
    EXPECT_EQ(ReadRatePercent("-9e9999", 9), -INFINITY);
}

TEST(ReadRatePercent, StopsAtTheTerminatorOfTheFieldBuffer)
{
    // The explicit length of 3 carries the zero byte and the 9 into the view; built from the
    // pointer alone, the view would end before them. The reader has to stop at the zero byte, so
    // just one character is held.
    const RateReading reading = ReadRate(std::string_view("3\0" "9", 3), 9);
    EXPECT_EQ(reading.annualRate, 0.03);
    EXPECT_EQ(reading.held, 1u);
}

// The page shows the rate read whenever a character of its text was cut or
// ignored; blanks around the number are no such character.
TEST(ReadsWholeRate, NothingButBlanksLeftUnread)
{
    const struct Case {
        // A string_view and not a C string, so that the last case can contain a zero byte. The 9
        // behind that byte counts as an unread character.
        std::string_view text;
        std::size_t maxChars;
        // Tells whether characters were lost, not whether a number was found: an empty text and a
        // lone blank are whole, though they contain no rate.
        bool whole;
    } cases[] = {
        {"3", 9, true},
        {"  1.5  ", 9, true},
        {"1.5          ", 9, true},  // only blanks are cut
        {" ", 9, true},
        {"", 9, true},
        {"3.1415926", 9, true},
        {"3.1415926", 6, false},  // cut by the principal calculator's buffer
        {"3%", 9, false},
        {"1.5 %", 9, false},
        {"2e", 9, false},          // a malformed exponent is ignored
        {"3.5.1", 9, false},
        {"abc", 9, false},
        {"３", 9, false},
        {"0000000003", 9, false},
        {std::string_view("3\0" "9", 3), 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadsWholeRate(c.text, c.maxChars), c.whole);
    }
}

// Tries the values on both sides of each limit. The rate has just a lower limit, which it must
// exceed: 0.000001 and infinity pass, 0 does not.
TEST(ValidateTerms, RejectsEachTermOutsideItsRangeAndNamesIt)
{
    // An empty optional, meaning that no field is at fault.
    constexpr std::optional<InputField> kValid;
    constexpr InputField kRate = InputField::Rate;
    constexpr InputField kAmount = InputField::Amount;
    constexpr InputField kYear = InputField::Year;
    constexpr InputField kMonth = InputField::Month;
    constexpr InputField kCount = InputField::Count;
    const struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each one edits a
        // fresh copy of ValidTerms.
        void (*change)(LoanTerms&);
        std::optional<InputField> invalid;
    } cases[] = {
        {"valid", [](LoanTerms&) {}, kValid},
        {"rate zero", [](LoanTerms& t) { t.annualRate = 0.0; }, kRate},
        {"rate negative", [](LoanTerms& t) { t.annualRate = -0.01; }, kRate},
        {"rate tiny", [](LoanTerms& t) { t.annualRate = 0.000001; }, kValid},
        {"rate infinite", [](LoanTerms& t) { t.annualRate = INFINITY; }, kValid},
        {"amount zero", [](LoanTerms& t) { t.amountYen = 0; }, kAmount},
        {"amount negative", [](LoanTerms& t) { t.amountYen = -10000; }, kAmount},
        {"amount max", [](LoanTerms& t) { t.amountYen = 1'000'000'000; }, kValid},
        {"amount above", [](LoanTerms& t) { t.amountYen = 1'000'000'001; }, kAmount},
        {"year 1", [](LoanTerms& t) { t.startYear = 1; }, kValid},
        {"year 9999", [](LoanTerms& t) { t.startYear = 9999; }, kValid},
        {"year 10000", [](LoanTerms& t) { t.startYear = 10000; }, kYear},
        {"year 0", [](LoanTerms& t) { t.startYear = 0; }, kYear},
        {"year negative", [](LoanTerms& t) { t.startYear = INT32_MIN; }, kYear},
        {"month 12", [](LoanTerms& t) { t.startMonth = 12; }, kValid},
        {"month 1", [](LoanTerms& t) { t.startMonth = 1; }, kValid},
        {"month 13", [](LoanTerms& t) { t.startMonth = 13; }, kMonth},
        {"month 0", [](LoanTerms& t) { t.startMonth = 0; }, kMonth},
        {"count 1", [](LoanTerms& t) { t.paymentCount = 1; }, kValid},
        {"count 1000", [](LoanTerms& t) { t.paymentCount = 1000; }, kValid},
        {"count 1001", [](LoanTerms& t) { t.paymentCount = 1001; }, kCount},
        {"count 0", [](LoanTerms& t) { t.paymentCount = 0; }, kCount},
        {"count negative", [](LoanTerms& t) { t.paymentCount = -1; }, kCount},
        {"yearly is not checked", [](LoanTerms& t) { t.periodMode = PeriodMode::Yearly; }, kValid},
        // Several terms wrong: the first in the order rate, amount, year,
        // count, month.
        {"amount and month", [](LoanTerms& t) { t.amountYen = 0; t.startMonth = 0; }, kAmount},
        {"count and month", [](LoanTerms& t) { t.paymentCount = 0; t.startMonth = 0; }, kCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanTerms terms = ValidTerms();
        c.change(terms);
        EXPECT_EQ(ValidateTerms(terms), !c.invalid);
        const std::optional<InputError> error = TermsError(terms);
        // Has to end the test on a mismatch, because the block below dereferences c.invalid once
        // there is an error.
        ASSERT_EQ(error.has_value(), c.invalid.has_value());
        if (error) {
            EXPECT_EQ(error->field, *c.invalid);
            // TermsError is the first entry of TermsErrors, so a caller that shows one message and
            // a form that marks several fields agree on which comes first.
            EXPECT_EQ(TermsErrors(terms).front(), *error);
        }
    }
    // A freshly opened calculator: every field is 0, and the rate comes first.
    ASSERT_TRUE(TermsError(LoanTerms{}).has_value());
    EXPECT_EQ(TermsError(LoanTerms{})->reason, InputReason::RateNotPositive);
    // A form marks every field at once: all five, in the same order.
    std::vector<InputField> fields;
    for (const InputError& error : TermsErrors(LoanTerms{})) {
        fields.push_back(error.field);
    }
    // The count comes before the month, although the month belongs to the start date next to the
    // year.
    EXPECT_EQ(fields, (std::vector<InputField>{InputField::Rate, kAmount, kYear, kCount, kMonth}));
    EXPECT_TRUE(TermsErrors(ValidTerms()).empty());

    // The ranges as each field is typed; the amount in 10,000 yen.
    const struct Range {
        InputField field;
        void (*change)(LoanTerms&);
        // The limits are in the unit the user types. For the amount that is 1 to 100,000, although
        // the terms hold yen. The rate has no entry here, since its error is RateNotPositive and
        // has no range.
        int64_t least;
        int64_t most;
    } ranges[] = {
        {kAmount, [](LoanTerms& t) { t.amountYen = 0; }, 1, 100'000},
        {kYear, [](LoanTerms& t) { t.startYear = 0; }, 1, 9999},
        {kCount, [](LoanTerms& t) { t.paymentCount = 0; }, 1, 1000},
        {kMonth, [](LoanTerms& t) { t.startMonth = 0; }, 1, 12},
    };
    for (const Range& r : ranges) {
        LoanTerms terms = ValidTerms();
        r.change(terms);
        InputError expected{r.field, InputReason::OutOfRange};
        expected.least = r.least;
        expected.most = r.most;
        EXPECT_EQ(TermsError(terms), expected);
    }
}

// Joins both steps. Reading "abc" as a year does not stop the reading of the other fields; the
// terms are built and then refused. An infinite rate from "9e9999" is still valid.
TEST(ValidateTerms, FieldTextsAsTypedAreReadThenJudged)
{
    const struct Case {
        const char* amount;
        const char* year;
        const char* month;
        const char* rate;
        const char* count;
        bool valid;
    } cases[] = {
        {"1000", "2004", "4", "3", "12", true},
        {"", "2004", "4", "3", "12", false},
        {"1000", "abc", "4", "3", "12", false},
        {"1000", "2004", "4", "-1", "12", false},
        {"1000", "2004", "4", "0", "12", false},
        {"1000", "2004", "4", "３", "12", false},
        {"1000", "2004", "4", "9e9999", "12", true},
        {"1000", "2004", "-4", "3", "12", false},
        {"1000", "2004", "4", "3", "4294967295", false},
        {"1000", "10000", "4", "3", "12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + "/" + c.year + "/" + c.month + "/" + c.rate +
                     "/" + c.count);
        const LoanTerms terms = TermsFromFields(RepaymentMethod::EqualPayment,
                                                {c.amount, c.year, c.month, c.rate, c.count});
        EXPECT_EQ(ValidateTerms(terms), c.valid);
    }
}

TEST(TermsFromFields, EachMethodReadsItsFieldsAsItsCalculatorDoes)
{
    // One set of texts for both methods, so that any difference in the terms comes from the
    // method. The blanks around the amount are skipped, and 1000 units become 10,000,000 yen.
    const FieldTexts typed{" 1000 ", "2004", "4", "3.1415926", "12", PeriodMode::Yearly};
    const LoanTerms payment = TermsFromFields(RepaymentMethod::EqualPayment, typed);
    EXPECT_EQ(payment.amountYen, 10'000'000);
    EXPECT_EQ(payment.startYear, 2004);
    EXPECT_EQ(payment.startMonth, 4);
    EXPECT_EQ(payment.paymentCount, 12);
    EXPECT_EQ(payment.annualRate, 3.1415926 * 0.01);
    EXPECT_EQ(payment.periodMode, PeriodMode::Monthly);  // equal payment is always monthly

    const LoanTerms principal = TermsFromFields(RepaymentMethod::EqualPrincipal, typed);
    // The principal field keeps "3.1415" of "3.1415926", while the payment field has room for all
    // nine characters.
    EXPECT_EQ(principal.annualRate, 3.1415 * 0.01);  // six characters
    EXPECT_EQ(principal.periodMode, PeriodMode::Yearly);
}
