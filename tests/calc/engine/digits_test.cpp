#include "calc/engine/digits.h"

#include <gtest/gtest.h>

#include <optional>

TEST(ReadUnsignedNumber, ReadsDecimalNumbersBetweenBlanksAndNothingElse)
{
    constexpr std::optional<uint32_t> kNone;
    const struct Case {
        const char* text;
        std::optional<uint32_t> number;
    } cases[] = {
        {"0", 0u},          {"7", 7u},
        {"2004", 2004u},    {"00012", 12u},
        {"4294967295", 4294967295u},
        {"4294967296", kNone},  // beyond 32 bits
        {"99999999999999999999", kNone},
        {"", kNone},        {"abc", kNone},
        {"-1", kNone},      {"+1", kNone},
        {"12a", kNone},     {"1 2", kNone},
        {"３", kNone},       // full-width digits are not digits
        // Blanks around the number are skipped, and nothing else is: a
        // grouped, suffixed or scientific text is not read as another loan.
        {" 1000", 1000u},   {"1000 ", 1000u},
        {"\t 12\r\n", 12u}, {" ", kNone},
        {"1,000", kNone},   {"12回", kNone},
        {"1e3", kNone},     {"+1000", kNone},
        {"1000　", kNone},  // a full-width space is not a blank
        {" 4294967296 ", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadUnsignedNumber(c.text), c.number);
        // The calculators read no number as 0, so that it fails validation.
        EXPECT_EQ(ReadUnsignedField(c.text), c.number.value_or(0));
    }
}
