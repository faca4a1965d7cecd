// A decimal number held exactly, as a rate's reader keeps it: "1.2" is 12
// times 10 to the -1. Rates move by points written in decimals, so that
// 1.2 % and +0.5 make 1.7 %, never the sum of two doubles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ExactDecimal {
    // The value is mantissa x 10^exponent; the mantissa has no trailing
    // zero, and zero has exponent 0, so that equal values are equal fields.
    int64_t mantissa = 0;
    int64_t exponent = 0;

    bool IsZero() const { return mantissa == 0; }
    bool IsPositive() const { return mantissa > 0; }

    friend bool operator==(const ExactDecimal& a, const ExactDecimal& b)
    {
        return a.mantissa == b.mantissa && a.exponent == b.exponent;
    }
    friend bool operator!=(const ExactDecimal& a, const ExactDecimal& b) { return !(a == b); }
};

// The decimal of a signed digit string and a power of ten, or none when the
// digits do not fit 18 decimal places. Trailing zeros are moved into the
// exponent.
std::optional<ExactDecimal> DecimalOf(bool negative, const std::string& digits, int64_t exponent);

// The exact sum, or none when it has more than 18 significant digits: no
// rate a field keeps comes near that.
std::optional<ExactDecimal> Sum(const ExactDecimal& a, const ExactDecimal& b);

// Whether a is less than b.
bool Less(const ExactDecimal& a, const ExactDecimal& b);

// The number written out in plain decimals, without an exponent, a plus
// sign or a needless zero: "1.7", "0.25", "-0.5", "10", "0"; none when that
// takes more than most characters.
std::optional<std::string> PlainText(const ExactDecimal& value, std::size_t most);
