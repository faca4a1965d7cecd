// Whole-yen arithmetic: the one conversion of a double to yen, and 32-bit
// sums and differences that wrap explicitly instead of overflowing. Defined
// here, as every period of a schedule uses them.
#pragma once

#include <cstdint>

// A yen value together with whether it stayed in the signed 32-bit range.
struct Yen {
    int32_t value = 0;
    bool inRange = true;
};

// The low 32 bits of value read as a signed number (wrapping modulo 2^32).
inline int32_t WrapToInt32(int64_t value)
{
    const auto bits = static_cast<uint32_t>(static_cast<uint64_t>(value));
    return bits <= INT32_MAX ? static_cast<int32_t>(bits)
                             : static_cast<int32_t>(bits - 0x80000000u) + INT32_MIN;
}

// Whether value lies in the signed 32-bit range.
inline bool FitsInt32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// Truncates toward zero to a 64-bit integer and keeps its low 32 bits as a
// signed value; a value outside the 64-bit range, an infinity or a
// not-a-number gives 0. inRange is false unless x truncates into int32.
inline Yen TruncateToYen(double x)
{
    // -2^63 is exactly representable; 2^63 is the first value out of range.
    constexpr double kLow = -9223372036854775808.0;
    constexpr double kHigh = 9223372036854775808.0;
    if (!(x >= kLow && x < kHigh)) {
        return {0, false};  // NaN and infinities fail the comparison too
    }
    const auto truncated = static_cast<int64_t>(x);
    return {WrapToInt32(truncated), FitsInt32(truncated)};
}

// a + b and a - b wrapped modulo 2^32; inRange tells whether they wrapped.
inline Yen AddYen(int32_t a, int32_t b)
{
    const int64_t sum = int64_t{a} + b;
    return {WrapToInt32(sum), FitsInt32(sum)};
}

inline Yen SubtractYen(int32_t a, int32_t b)
{
    const int64_t difference = int64_t{a} - b;
    return {WrapToInt32(difference), FitsInt32(difference)};
}
