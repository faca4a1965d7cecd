/*
 * Checks the small functions that turn numbers into report text: yen grouped by four digits or
 * split into 億 and 万, rates in percent, runs of spaces, the centring of headings and a small
 * formatter. Most tests run a table of cases, with the input in the trace so that a failure names
 * its case. GroupDigits changes the string it is given and AppendFormatted adds to it, while the
 * others return their text. The cases lean on the edges: zero, signs, the smallest 64-bit number,
 * rounding ties and too few arguments.
 */
#include "calc/report/text_format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/engine/loan_terms.h"

TEST(GroupDigits, InsertsACommaBeforeEveryGroupOfFourFromTheRight)
{
    // Groups are counted from the right, so the first one may be short: 5034631834 becomes
    // 50,3463,1834. Exactly four digits get no comma, nor does an empty text.
    const struct Case {
        const char* text;
        const char* grouped;
    } cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"1234", "1234"},
        {"12345", "1,2345"},
        {"12345678", "1234,5678"},
        {"10000000", "1000,0000"},
        {"100000000", "1,0000,0000"},
        {"1000000000", "10,0000,0000"},
        {"5034631834", "50,3463,1834"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // GroupDigits works in place, hence a copy of the case's text.
        std::string text = c.text;
        GroupDigits(text);
        EXPECT_EQ(text, c.grouped);
    }
    EXPECT_EQ(GroupedYen(10163239), "1016,3239");
    EXPECT_EQ(GroupedYen(0), "0");
    // The sign is no digit of a group.
    EXPECT_EQ(GroupedYen(-19638864), "-1963,8864");
    EXPECT_EQ(GroupedYen(-1234), "-1234");
    // The smallest number has no positive counterpart in 64 bits, so the sign cannot be taken off
    // by plain negation.
    EXPECT_EQ(GroupedYen(INT64_MIN), "-922,3372,0368,5477,5808");
}

TEST(ManYen, WritesTheOkuAndTheManApartAndGroupsEachPartByThree)
{
    // A part that is zero is left out: 100'000'009 has no 万 and reads 1億9円, and 10'000 has no yen
    // rest and reads 1万円. Zero itself is 0円, without a plus in the signed form. A minus stands
    // once, before the first part.
    const struct Case {
        int64_t yen;
        const char* text;
        const char* signedText;
    } cases[] = {
        {38'579'007, "3,857万9,007円", "+3,857万9,007円"},
        {30'000'000, "3,000万円", "+3,000万円"},
        {10'000, "1万円", "+1万円"},
        {9'007, "9,007円", "+9,007円"},
        {999, "999円", "+999円"},
        {10'001, "1万1円", "+1万1円"},
        {0, "0円", "0円"},
        {-686'373, "-68万6,373円", "-68万6,373円"},
        {-9'007, "-9,007円", "-9,007円"},
        {123'456'789, "1億2,345万6,789円", "+1億2,345万6,789円"},
        {1'000'000'000, "10億円", "+10億円"},
        {100'000'009, "1億9円", "+1億9円"},
        {50'346'311'834, "503億4,631万1,834円", "+503億4,631万1,834円"},
        {INT64_MIN, "-92,233,720,368億5,477万5,808円", "-92,233,720,368億5,477万5,808円"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yen);
        EXPECT_EQ(ManYen(c.yen), c.text);
        EXPECT_EQ(SignedManYen(c.yen), c.signedText);
    }
}

TEST(FormatRatePercent, SixDecimalsWithoutTrailingZeros)
{
    // The rate is a fraction and the text its percentage. 0.07 * 100 is slightly more than 7 in a
    // double, and 1e-9 is 0.0000001 %, below the last decimal; both must come out without stray
    // digits.
    const struct Case {
        double rate;
        const char* text;
    } cases[] = {
        {0.03, "3"},
        {0.025, "2.5"},
        {0.031415, "3.1415"},
        {0.1, "10"},
        {0.125, "12.5"},
        {0.07, "7"},
        {0.000001, "0.0001"},
        {1e-9, "0"},
        {0.0, "0"},
        {1.0, "100"},
        {12.4, "1240"},
        {123456789.0, "12345678900"},
        {1e20, "10000000000000000000000"},
        // Beyond 17 significant digits every digit prints as zero:
        // 2^70 is 1180591620717411303424.
        {0x1p70 / 100.0, "1180591620717411300000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(FormatRatePercent(c.rate), c.text);
    }
    // Makes sure that dividing by 100 and multiplying again gives back exactly 2^70; otherwise the
    // last case above would test another number.
    ASSERT_EQ(0x1p70 / 100.0 * 100.0, 0x1p70);
    // 1e300 is 1e302 percent, a number of 303 digits.
    EXPECT_EQ(FormatRatePercent(1e300).size(), 303u);  // no digit is lost
    EXPECT_EQ(FormatRatePercent(INFINITY), "inf");
}

TEST(FormatRatePercent, RoundsInTwoStagesLikeTheFixedConversion)
{
    // Rate texts as typed: their value times 0.01, then times 100 again.
    const struct Case {
        const char* typed;
        const char* text;
    } cases[] = {
        {"3", "3"},
        {"3.1415926", "3.141593"},
        // Just below a tie at the seventh decimal: the 17-digit cut makes it
        // a tie, which rounds up.
        {"3.6789345", "3.678935"},
        {"2.0000005", "2.000001"},
        {"0.0000004", "0"},
        {"99.999999", "99.999999"},
        {"99.9999995", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FormatRatePercent(ReadRatePercent(c.typed, 100)), c.text);
    }
    // An exact tie rounds half up.
    const double tie = 0.0078125 / 100.0;
    // 0.0078125 is 2^-7 and so exact in a double. The check makes sure it is still a tie after the
    // detour through the fraction.
    ASSERT_EQ(tie * 100.0, 0.0078125);
    // The digits after 0.007812 are exactly a 5. Rounding half to even would keep the even 2; half
    // up gives 0.007813.
    EXPECT_EQ(FormatRatePercent(tie), "0.007813");
}

TEST(SpaceRun, HoldsItsCountOfSpacesClampedToTheLongestRun)
{
    // A negative count gives no spaces. The counts 29 and 30 together hold the limit to one of
    // these two values.
    const struct Case {
        int count;
        std::size_t spaces;
    } cases[] = {{-2, 0}, {0, 0}, {1, 1}, {3, 3}, {29, 29}, {30, kMaxSpaceRun}, {1000, kMaxSpaceRun}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(SpaceRun(c.count), std::string(c.spaces, ' '));
    }
}

TEST(CentreHeadingPads, TheOddSpaceGoesToTheLeft)
{
    const HeadingPads pads = CentreHeadingPads("20044|846936|821936|25000|9178064|");
    // Ten pads, a left and a right one for each of the five fields. 20044 has five digits and gets
    // 3 and 2; 9178064 has seven and gets 4 and 3.
    const int expected[10] = {3, 2, 3, 3, 3, 3, 3, 2, 4, 3};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pads.pad[i], std::string(expected[i], ' ')) << "pad " << i;
    }

    // The two pads add up to the field's width k, the right one being k / 2 rounded down. An empty
    // field is the exception: it still gets one space on the left.
    const struct Case {
        int k, left, right;
    } cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 1}, {5, 3, 2}, {6, 3, 3}, {7, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        const std::string field(c.k, '9');
        // Two fields of the same width show that the pads do not depend on the field's place.
        const HeadingPads one = CentreHeadingPads(field + "|" + field + "|1|1|1|");
        EXPECT_EQ(one.pad[0], std::string(c.left, ' '));
        EXPECT_EQ(one.pad[1], std::string(c.right, ' '));
        EXPECT_EQ(one.pad[2], std::string(c.left, ' '));
        EXPECT_EQ(one.pad[3], std::string(c.right, ' '));
    }
}

TEST(AppendFormatted, ReplacesConversionsInTurn)
{
    std::string out = ">";
    // There is no escape for a percent sign: the two in "%%" are copied as they stand. The %s
    // after them finds no argument left and prints nothing.
    AppendFormatted(out, "%s年%d|%d%%%s", {"a", int64_t{-12}, int64_t{7}});
    EXPECT_EQ(out, ">a年-12|7%%");
}

TEST(AppendFormatted, TextsAndNumbersOfAnyWidth)
{
    // A long text and the 20 characters of the smallest number show that no width is cut off.
    const std::string longText(300, 'x');
    const struct Case {
        int64_t number;
        std::string_view text;
        const char* before;
        std::string expected;
    } cases[] = {
        {7, "a", "", "[7|a]%"},
        {INT64_MIN, "", ">", ">[-9223372036854775808|]%"},
        {INT64_MAX, longText, "", "[9223372036854775807|" + longText + "]%"},
        {-1, "年", "", "[-1|年]%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string line = c.before;
        // The lone % at the end of the format starts no conversion and is copied.
        AppendFormatted(line, "[%d|%s]%", {c.number, c.text});
        EXPECT_EQ(line, c.expected);
    }
    // Fewer arguments than conversions: the rest print nothing.
    std::string line;
    AppendFormatted(line, "[%d|%s]%", {int64_t{5}});
    EXPECT_EQ(line, "[5|]%");
}
