// The "%f" rendering of a rate: a finite, non-negative value's exact decimal
// expansion cut to 17 significant digits (half up on the 18th), then
// rounded half up at the sixth decimal. Written out here because C
// libraries disagree on this rounding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The value in six decimals: 0.015 -> "0.015000", 2e-7 -> "0.000000".
std::string FixedSixDecimals(double value);

// The first 18 significant digits of a value's exact decimal expansion,
// the rest cut off, and how many of its digits stand before the point:
// value = digits x 10^(integerDigits - 18), to less than one unit. Both
// roundings look at nothing else.
struct LeadingDigits {
    uint64_t digits = 0;
    int integerDigits = 0;

    bool operator==(const LeadingDigits& other) const
    {
        return digits == other.digits && integerDigits == other.integerDigits;
    }
};

// From the value's exact expansion printed out, for every finite,
// non-negative value (0 has no digits and integerDigits below -52).
LeadingDigits ExpansionLeadingDigits(double value);

// From the value's 53-bit significand in 64-bit integers, for a value from
// 2^-8 up to 2^33, which covers every rate a loan has, at a fraction of the
// cost of printing the expansion; nothing outside that range.
std::optional<LeadingDigits> SignificandLeadingDigits(double value);
