// A double's 53-bit significand with an exponent range far beyond a
// double's, so that the power of (1 + monthly rate) over a thousand payments
// stays finite for extreme rates while every ordinary result rounds exactly
// as a double would.
#pragma once

#include <cstdint>

class WideDouble {
public:
    WideDouble() = default;
    explicit WideDouble(double value);

    WideDouble operator*(const WideDouble& other) const;
    WideDouble operator/(const WideDouble& other) const;
    WideDouble MinusOne() const;

    // Rounds into a double: overflow gives infinity, underflow zero or a
    // subnormal.
    double ToDouble() const;

private:
    WideDouble(double significand, int64_t exponent);
    static WideDouble Normalised(double significand, int64_t exponent);

    // value = significand x 2^exponent; a finite non-zero significand has a
    // magnitude in [0.5, 1). Zero, infinities and NaN keep exponent 0.
    double significand_ = 0.0;
    int64_t exponent_ = 0;
};
