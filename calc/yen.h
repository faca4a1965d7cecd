// Whole-yen arithmetic: the one conversion of a double to yen, and 32-bit
// sums and differences that wrap explicitly instead of overflowing.
#pragma once

#include <cstdint>

// A yen value together with whether it stayed in the signed 32-bit range.
struct Yen {
    int32_t value = 0;
    bool inRange = true;
};

// Truncates toward zero to a 64-bit integer and keeps its low 32 bits as a
// signed value; a value outside the 64-bit range, an infinity or a
// not-a-number gives 0. inRange is false unless x truncates into int32.
Yen TruncateToYen(double x);

// The low 32 bits of value read as a signed number (wrapping modulo 2^32).
int32_t WrapToInt32(int64_t value);

inline int32_t TruncateToInt32(double x) { return TruncateToYen(x).value; }

// a + b and a - b wrapped modulo 2^32; inRange tells whether they wrapped.
Yen AddYen(int32_t a, int32_t b);
Yen SubtractYen(int32_t a, int32_t b);
