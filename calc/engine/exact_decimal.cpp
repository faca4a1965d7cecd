/*
 * Works on decimals held as an integer mantissa and a power of ten, with no rounding anywhere: a
 * result that needs more than 18 digits comes back as none. DecimalOf makes such a value from
 * digits, Sum adds two, Less takes the sign of a difference made by Sum, and PlainText writes one
 * out. Results are brought to the one form without trailing zeros, since equality compares the
 * fields.
 */
#include "calc/engine/exact_decimal.h"

#include <cstdlib>

namespace {

// Two such mantissas add up to less than 2 x 10^18, which int64_t still holds, so Sum can add
// first and count digits afterwards.
constexpr int kMostDigits = 18;  // every mantissa stays below 10^18

int64_t PowerOfTen(int64_t exponent)
{
    int64_t power = 1;
    for (int64_t i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

int DigitCount(int64_t magnitude)
{
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

ExactDecimal Normalized(int64_t mantissa, int64_t exponent)
{
    // Zero has to leave here: 0 % 10 is 0, so the loop below would never end.
    if (mantissa == 0) {
        return {};
    }
    while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    return {mantissa, exponent};
}

}  // namespace

std::optional<ExactDecimal> DecimalOf(bool negative, const std::string& digits, int64_t exponent)
{
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return ExactDecimal{};
    }
    // Only the span between the outer zeros counts towards the limit. "1200" with exponent -3
    // keeps "12", and the two zeros dropped raise the exponent to -1, giving 1.2.
    std::size_t end = digits.find_last_not_of('0') + 1;
    if (end - first > static_cast<std::size_t>(kMostDigits)) {
        return std::nullopt;
    }
    int64_t mantissa = 0;
    for (std::size_t i = first; i < end; ++i) {
        mantissa = mantissa * 10 + (digits[i] - '0');
    }
    return ExactDecimal{negative ? -mantissa : mantissa,
                        exponent + static_cast<int64_t>(digits.size() - end)};
}

std::optional<ExactDecimal> Sum(const ExactDecimal& a, const ExactDecimal& b)
{
    if (a.IsZero()) {
        return b;
    }
    if (b.IsZero()) {
        return a;
    }
    // The addend of the higher exponent is scaled down to the other's. Its
    // mantissa's digits then reach 10^18 only when the two lie so far apart
    // that their sum has more digits than kept anyway.
    const ExactDecimal& high = a.exponent >= b.exponent ? a : b;
    const ExactDecimal& low = a.exponent >= b.exponent ? b : a;
    const int64_t shift = high.exponent - low.exponent;
    if (shift > kMostDigits || DigitCount(std::llabs(high.mantissa)) + shift > kMostDigits) {
        return std::nullopt;
    }
    // For 10 + 1.2, 1 x 10^1 and 12 x 10^-1 lie 2 apart: 1 x 100 + 12 = 112 at exponent -1, which
    // is 11.2.
    const int64_t sum = high.mantissa * PowerOfTen(shift) + low.mantissa;
    if (DigitCount(std::llabs(sum)) > kMostDigits) {
        return std::nullopt;
    }
    return Normalized(sum, low.exponent);
}

bool Less(const ExactDecimal& a, const ExactDecimal& b)
{
    const std::optional<ExactDecimal> difference = Sum(a, {-b.mantissa, b.exponent});
    if (difference) {
        return difference->mantissa < 0;
    }
    // So far apart that the larger magnitude decides alone.
    const ExactDecimal& larger = a.exponent >= b.exponent ? a : b;
    // Sum also gives none when the difference itself reaches 19 digits. That takes a and b of
    // opposite signs, so the sign of either one settles the order.
    return &larger == &a ? a.mantissa < 0 : b.mantissa > 0;
}

std::optional<std::string> PlainText(const ExactDecimal& value, std::size_t most)
{
    const std::string digits = std::to_string(std::llabs(value.mantissa));
    const auto count = static_cast<int64_t>(digits.size());
    // The three cases match the three ways of writing below: 17 x 10^-1 takes 2 + 1 characters for
    // "1.7", and 5 x 10^-2 takes 2 + 2 for "0.05".
    const int64_t sign = value.mantissa < 0 ? 1 : 0;
    // Measured before it is written: an exponent may be in the millions.
    const int64_t length = value.exponent >= 0 ? sign + count + value.exponent
                           : -value.exponent < count ? sign + count + 1
                                                     : sign + 2 - value.exponent;
    if (length > static_cast<int64_t>(most)) {
        return std::nullopt;
    }
    std::string text = sign != 0 ? "-" : "";
    if (value.exponent >= 0) {
        text += digits + std::string(static_cast<std::size_t>(value.exponent), '0');
    } else if (-value.exponent < count) {
        const auto point = static_cast<std::size_t>(count + value.exponent);
        text += digits.substr(0, point) + "." + digits.substr(point);
    } else {
        text += "0." + std::string(static_cast<std::size_t>(-value.exponent - count), '0') + digits;
    }
    return text;
}
