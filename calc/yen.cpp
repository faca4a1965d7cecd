/*
 * Each result is formed in 64 bits, then wrapped to 32 and flagged if it did not fit.
 */
#include "calc/yen.h"

#include <cmath>

namespace {

bool FitsInt32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

}  // namespace

int32_t WrapToInt32(int64_t value)
{
    const auto bits = static_cast<uint32_t>(static_cast<uint64_t>(value));
    // The upper half is shifted down before the cast so it stays representable: 0xFFFFFFFF becomes
    // 0x7FFFFFFF + INT32_MIN = -1.
    return bits <= INT32_MAX ? static_cast<int32_t>(bits)
                             : static_cast<int32_t>(bits - 0x80000000u) + INT32_MIN;
}

Yen TruncateToYen(double x)
{
    // -2^63 is exactly representable; 2^63 is the first value out of range.
    constexpr double kLow = -9223372036854775808.0;
    constexpr double kHigh = 9223372036854775808.0;
    // Must precede the cast, which is undefined for values outside int64_t.
    if (!(x >= kLow && x < kHigh)) {
        return {0, false};  // NaN and infinities fail the comparison too
    }
    const auto truncated = static_cast<int64_t>(x);
    return {WrapToInt32(truncated), FitsInt32(truncated)};
}

Yen AddYen(int32_t a, int32_t b)
{
    // Widening a first keeps the addition from overflowing: INT32_MAX + 1 yields {INT32_MIN,
    // false}.
    const int64_t sum = int64_t{a} + b;
    return {WrapToInt32(sum), FitsInt32(sum)};
}

Yen SubtractYen(int32_t a, int32_t b)
{
    const int64_t difference = int64_t{a} - b;
    return {WrapToInt32(difference), FitsInt32(difference)};
}
