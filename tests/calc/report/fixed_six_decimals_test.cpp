/*
 * Checks how a double is turned into its leading decimal digits and into text with six decimals.
 * ExpansionLeadingDigits is first pinned to digits written out by hand, and then serves as the
 * reference for SignificandLeadingDigits, which answers only from 2^-8 up to, but not including,
 * 2^33. FixedSixDecimals is checked last, with values on both sides of that range.
 */
#include "calc/report/fixed_six_decimals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "calc/engine/loan_terms.h"

namespace {

// The significand's road where it has one, which must equal the
// expansion's.
void ExpectSameLeadingDigits(double value)
{
    const std::optional<LeadingDigits> fast = SignificandLeadingDigits(value);
    // Returns from this helper only, so the calling test goes on with its next value. Callers must
    // stay within the range that has a significand's road.
    ASSERT_TRUE(fast.has_value()) << value;
    const LeadingDigits expected = ExpansionLeadingDigits(value);
    // Printed in hexadecimal because neighbouring doubles look the same in the stream's default
    // six digits.
    EXPECT_EQ(fast->digits, expected.digits) << std::hexfloat << value;
    EXPECT_EQ(fast->integerDigits, expected.integerDigits) << std::hexfloat << value;
}

}  // namespace

TEST(ExpansionLeadingDigits, CutsTheExactExpansionAfterEighteenDigits)
{
    const struct Case {
        double value;
        // Read the pair as 0.digits times ten to the power of integerDigits: 1.5 is 0.15 x 10^1,
        // and 0.0078125 is 0.78125 x 10^-2.
        uint64_t digits;
        int integerDigits;
    } cases[] = {
        // 0.01499999999999999944488848768742172978818416595458984375
        {0.015, 149'999'999'999'999'994, -1},
        {1.5, 150'000'000'000'000'000, 1},
        {0.0078125, 781'250'000'000'000'000, -2},
        // 1180591620717411303424
        {0x1p70, 118'059'162'071'741'130, 22},
        {0.0, 0, -53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ExpansionLeadingDigits(c.value), (LeadingDigits{c.digits, c.integerDigits}));
    }
    EXPECT_EQ(ExpansionLeadingDigits(1e300).integerDigits, 301);
}

TEST(SignificandLeadingDigits, HoldsFromTwoToTheMinusEightUpToTwoToTheThirtyThree)
{
    EXPECT_FALSE(SignificandLeadingDigits(0.0).has_value());
    // The neighbouring doubles pin both ends exactly: the lower bound belongs to the range, the
    // upper does not.
    EXPECT_FALSE(SignificandLeadingDigits(std::nextafter(0x1p-8, 0.0)).has_value());
    EXPECT_TRUE(SignificandLeadingDigits(0x1p-8).has_value());
    EXPECT_TRUE(SignificandLeadingDigits(std::nextafter(0x1p33, 0.0)).has_value());
    EXPECT_FALSE(SignificandLeadingDigits(0x1p33).has_value());
    EXPECT_FALSE(SignificandLeadingDigits(INFINITY).has_value());
    // NaN is false in every ordered comparison, so it has to be turned away as well.
    EXPECT_FALSE(SignificandLeadingDigits(NAN).has_value());
}

TEST(SignificandLeadingDigits, EqualsTheExpansionForEveryRateTypedToThreeDecimals)
{
    // The rate as typed, its value times 0.01, then times 100 again, as the
    // texts show it: 0.004 % up to 40 %.
    for (int thousandths = 4; thousandths <= 40'000; ++thousandths) {
        // Adding 1000 and dropping the first character keeps the leading zeros: 4 becomes "1004",
        // then "004", and the rate "0.004".
        const std::string typed = std::to_string(thousandths / 1000) + "." +
                                  std::to_string(1000 + thousandths % 1000).substr(1);
        SCOPED_TRACE(typed);
        // The loop can start at 0.004 because 2^-8 is 0.00390625; 0.003 would have no
        // significand's road.
        ExpectSameLeadingDigits(ReadRatePercent(typed.c_str(), 100) * 100.0);
    }
}

TEST(SignificandLeadingDigits, EqualsTheExpansionAtEveryPowerOfTenAndTwoAndAcrossTheRange)
{
    for (int exponent = -8; exponent < 33; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        ExpectSameLeadingDigits(power);
        ExpectSameLeadingDigits(std::nextafter(power, INFINITY));
        // The double below 2^-8 is out of range and would fail the helper's assertion.
        if (exponent > -8) {
            ExpectSameLeadingDigits(std::nextafter(power, 0.0));
        }
    }
    for (double power = 0.01; power < 1e10; power *= 10) {
        for (const double value : {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY)}) {
            ExpectSameLeadingDigits(value);
        }
    }
    // Values spread evenly over the bit patterns of the range.
    std::mt19937_64 random(2025);
    const double low = 0x1p-8;
    const double high = std::nextafter(0x1p33, 0.0);
    uint64_t lowBits = 0;
    uint64_t highBits = 0;
    // Positive doubles sort like their bit patterns, so drawing patterns gives small exponents as
    // much weight as large ones.
    std::memcpy(&lowBits, &low, sizeof low);
    std::memcpy(&highBits, &high, sizeof high);
    std::uniform_int_distribution<uint64_t> bits(lowBits, highBits);
    for (int i = 0; i < 100'000; ++i) {
        const uint64_t pattern = bits(random);
        double value = 0.0;
        std::memcpy(&value, &pattern, sizeof value);
        ExpectSameLeadingDigits(value);
    }
}

TEST(FixedSixDecimals, RoundsTheSeventeenDigitCutHalfUpAtTheSixthDecimal)
{
    // Digits past the seventeenth become zeros: 2^70 is 1180591620717411303424, and its text has
    // 00000 in place of 03424. Rounding may also carry into a new integer digit, as from
    // 99.9999995 to 100.
    const struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.000000"},
        {1.5, "1.500000"},
        {0.015, "0.015000"},
        {0.0078125, "0.007813"},  // a tie, half up
        {0.0000004, "0.000000"},
        // 4.99999999999999977e-7, cut to 4.9999999999999998e-7: below the tie.
        {0.0000005, "0.000000"},
        {0.001, "0.001000"},      // below 2^-8: the expansion's road
        {99.9999995, "100.000000"},
        {8589934591.0, "8589934591.000000"},
        {0x1p33, "8589934592.000000"},
        {12345678901.234567, "12345678901.234568"},
        {0x1p70, "1180591620717411300000.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FixedSixDecimals(c.value), c.text);
    }
}
