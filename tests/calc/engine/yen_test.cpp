/*
 * Pins down how computed amounts become 32-bit yen and how yen are added and subtracted. An amount
 * that does not fit is wrapped and not rejected, and inRange is what tells the caller so; value
 * alone looks like any other amount.
 */
#include "calc/engine/yen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TruncateToYen, TruncatesTowardZeroAndKeepsTheLow32Bits)
{
    // 4294967301.5 truncates to 2 to the 32 plus 5, whose low 32 bits are 5. The last finite case,
    // -9223372036854777856, is the next double below the lowest int64.
    const struct Case {
        double x;
        int32_t value;
        bool inRange;
    } cases[] = {
        {0.0, 0, true},
        {-0.0, 0, true},
        {1.9999, 1, true},
        {-1.9999, -1, true},
        {25000.0, 25000, true},
        {2147483647.9, 2147483647, true},
        {-2147483648.9, -2147483648, true},
        // Outside int32: the low 32 bits of the 64-bit truncation.
        {2147483648.0, -2147483648, false},
        {4294967301.5, 5, false},
        {-4294967297.0, -1, false},
        // Outside int64, infinities and not-a-number give 0.
        {9223372036854775808.0, 0, false},
        {-9223372036854777856.0, 0, false},
        {std::numeric_limits<double>::infinity(), 0, false},
        {-std::numeric_limits<double>::infinity(), 0, false},
        {std::nan(""), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const Yen yen = TruncateToYen(c.x);
        EXPECT_EQ(yen.value, c.value);
        EXPECT_EQ(yen.inRange, c.inRange);
    }
    // The lowest int64 is itself in range of the 64-bit step.
    EXPECT_EQ(TruncateToYen(-9223372036854775808.0).value, 0);
}

TEST(YenArithmetic, WrapsModulo2To32AndSaysSo)
{
    EXPECT_EQ(AddYen(2, 3).value, 5);
    EXPECT_TRUE(AddYen(2, 3).inRange);
    EXPECT_EQ(AddYen(INT32_MAX, 1).value, INT32_MIN);
    EXPECT_FALSE(AddYen(INT32_MAX, 1).inRange);
    EXPECT_EQ(AddYen(INT32_MIN, -1).value, INT32_MAX);
    EXPECT_FALSE(AddYen(INT32_MIN, -1).inRange);
    EXPECT_EQ(SubtractYen(846936, 25000).value, 821936);
    EXPECT_TRUE(SubtractYen(846936, 25000).inRange);
    EXPECT_EQ(SubtractYen(INT32_MIN, 1).value, INT32_MAX);
    EXPECT_FALSE(SubtractYen(INT32_MIN, 1).inRange);
    // The true difference is 2147483648, one more than INT32_MAX, and wraps back to INT32_MIN.
    EXPECT_EQ(SubtractYen(0, INT32_MIN).value, INT32_MIN);
    EXPECT_FALSE(SubtractYen(0, INT32_MIN).inRange);
    EXPECT_EQ(WrapToInt32(int64_t{1} << 32 | 7), 7);
    EXPECT_EQ(WrapToInt32(2147483648LL), INT32_MIN);
}
