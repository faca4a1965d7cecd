/*
 * Checks the two conversions that a typed figure or month goes through before a reader parses it.
 * Each test walks a table of typed texts with the text expected back. The functions return text
 * and no verdict, so a form they do not recognise has to come through unchanged for the reader to
 * refuse.
 */
#include "calc/engine/typed_number.h"

#include <gtest/gtest.h>

TEST(AsciiNumberText, ReadsFullWidthFormsAsAsciiInEveryField)
{
    // Without grouping only the width of the characters changes, so even the comma in 2,000 stays.
    // Both the full-width hyphen and the minus sign become the ASCII hyphen.
    const struct {
        const char* typed;
        const char* read;
    } cases[] = {
        {"３０００", "3000"},
        {"１．５", "1.5"},
        {"＋２", "+2"},
        {"－１", "-1"},
        {"−１", "-1"},  // the minus sign
        {"６，１２", "6,12"},
        {"２０３０／３", "2030/3"},
        {"1,5", "1,5"},    // a rate's comma stays for its reader
        {"2,000", "2,000"},
        {"２０３０．３", "2030.3"},
        {"３０００万", "3000万"},
        {"abc", "abc"},
        {"", ""},
        {"　３", "　3"},  // a full-width space is no digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(AsciiNumberText(c.typed, Grouping::None), c.read);
    }
}

TEST(AsciiNumberText, DropsTheCommasOfAnAmountGroupedByThousandsOnly)
{
    // The first group needs one to three digits and each later one exactly three: 1,234,567 loses
    // both commas, while 1,234,56 keeps both because its last group has two. Spaces around the
    // amount are kept.
    const struct {
        const char* typed;
        const char* read;
    } cases[] = {
        {"3,000", "3000"},
        {"３，０００", "3000"},
        {"1,234,567", "1234567"},
        {"１,２３４，５６７", "1234567"},
        {"100,000", "100000"},
        {"3000", "3000"},
        // Anything else keeps its comma, and its reader refuses it.
        {"1,0000", "1,0000"},
        {"30,00", "30,00"},
        {"1234,567", "1234,567"},
        {",300", ",300"},
        {"300,", "300,"},
        {"3,,000", "3,,000"},
        {"1,234,56", "1,234,56"},
        {"1,5", "1,5"},
        {" 3,000 ", " 3000 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(AsciiNumberText(c.typed, Grouping::Thousands), c.read);
    }
}

TEST(AsciiMonthText, WritesABorrowersMonthAsTheOptionReadersTakeIt)
{
    // The month's digits stay as typed, so 2030/03 becomes 2030.03 and not 2030.3.
    const struct {
        const char* typed;
        const char* read;
    } cases[] = {
        {"2030年3月", "2030.3"},
        {"２０３０年３月", "2030.3"},
        {" 2030年12月 ", "2030.12"},
        {"2030/3", "2030.3"},
        {"２０３０／０３", "2030.03"},
        {"2030.3", "2030.3"},
        {"２０３０．３", "2030.3"},
        {"2030-03", "2030-03"},
        // Anything else is left for the reader to refuse.
        {"2030年3", "2030年3"},
        {"2030年3月1日", "2030年3月1日"},
        {"2030/", "2030/"},
        {"/3", "/3"},
        {"2030/3/1", "2030/3/1"},
        {"令和12年3月", "令和12年3月"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(AsciiMonthText(c.typed), c.read);
    }
}
