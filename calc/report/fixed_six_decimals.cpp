#include "calc/report/fixed_six_decimals.h"

#include <algorithm>
#include <cmath>

#include "calc/engine/decimal_text.h"

LeadingDigits ExpansionLeadingDigits(double value)
{
    // value is a multiple of 2^(exponent - 53), whose decimal expansion ends
    // within 53 - exponent decimals: that many spell it out exactly (1074
    // for the smallest double).
    int exponent = 0;
    std::frexp(value, &exponent);
    const int decimals = std::clamp(53 - exponent, 7, 1074);
    std::string digits;  // value = digits x 10^-decimals
    for (const char c : ExactFixed(value, decimals)) {
        if (c != '.' && (c != '0' || !digits.empty())) {
            digits += c;
        }
    }
    LeadingDigits leading;
    leading.integerDigits = static_cast<int>(digits.size()) - decimals;
    digits.resize(18, '0');
    for (const char c : digits) {
        leading.digits = leading.digits * 10 + static_cast<uint64_t>(c - '0');
    }
    return leading;
}

std::optional<LeadingDigits> SignificandLeadingDigits(double value)
{
    if (!(value >= 0x1p-8 && value < 0x1p33)) {
        return std::nullopt;
    }
    // value = significand x 2^-shift, the shift 20 to 60: a fraction below
    // 2^shift times ten stays within 64 bits.
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    const int shift = 53 - exponent;
    const uint64_t significand = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const uint64_t below = (uint64_t{1} << shift) - 1;
    LeadingDigits leading{significand >> shift, 0};
    int count = 0;
    for (uint64_t integer = leading.digits; integer > 0; integer /= 10) {
        ++count;
    }
    leading.integerDigits = count;
    // The fraction's digits, one at a time: ten times the fraction's bits,
    // the digit above them and the new fraction below.
    for (uint64_t rest = significand & below; count < 18;) {
        rest *= 10;
        const uint64_t digit = rest >> shift;
        rest &= below;
        if (leading.digits == 0 && digit == 0) {
            --leading.integerDigits;  // a zero after the point leads
            continue;
        }
        leading.digits = leading.digits * 10 + digit;
        ++count;
    }
    return leading;
}

std::string FixedSixDecimals(double value)
{
    const std::optional<LeadingDigits> fast = SignificandLeadingDigits(value);
    const LeadingDigits leading = fast ? *fast : ExpansionLeadingDigits(value);
    // The 17-digit cut: kept x 10^exponent, kept at most 10^17 (a carry).
    const uint64_t kept = leading.digits / 10 + (leading.digits % 10 >= 5 ? 1 : 0);
    const int exponent = leading.integerDigits - 17;
    // value x 10^6, its digits: whole, or rounded half up on the digit after
    // the sixth decimal.
    std::string scaled;
    if (exponent >= -6) {
        scaled = std::to_string(kept) + std::string(static_cast<std::size_t>(exponent + 6), '0');
    } else {
        const int cut = -6 - exponent;  // digits of kept after the sixth decimal
        uint64_t rounded = 0;
        if (cut <= 19) {
            uint64_t unit = 1;  // 10^(cut - 1), at most 10^18
            for (int i = 1; i < cut; ++i) {
                unit *= 10;
            }
            rounded = kept / unit / 10 + (kept / unit % 10 >= 5 ? 1 : 0);
        }
        scaled = std::to_string(rounded);
    }
    if (scaled.size() < 7) {
        scaled.insert(0, 7 - scaled.size(), '0');
    }
    const std::size_t point = scaled.size() - 6;
    return scaled.substr(0, point) + "." + scaled.substr(point);
}
