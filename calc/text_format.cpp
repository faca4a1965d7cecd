#include "calc/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// An unsigned integer of any size, just big enough to spell out a double's
// exact decimal expansion.
class BigUnsigned {
public:
    explicit BigUnsigned(uint64_t value)
    {
        for (; value != 0; value >>= 32) {
            limbs_.push_back(static_cast<uint32_t>(value));
        }
    }

    void MultiplyBy(uint32_t factor)
    {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs_) {
            const uint64_t product = uint64_t{limb} * factor + carry;
            limb = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<uint32_t>(carry));
        }
    }

    void MultiplyByPowerOf5(int exponent)
    {
        constexpr uint32_t kFiveTo13 = 1220703125;  // the largest power of 5 in 32 bits
        for (; exponent >= 13; exponent -= 13) {
            MultiplyBy(kFiveTo13);
        }
        for (; exponent > 0; --exponent) {
            MultiplyBy(5);
        }
    }

    void MultiplyByPowerOf2(int exponent)
    {
        for (; exponent >= 16; exponent -= 16) {
            MultiplyBy(1u << 16);
        }
        if (exponent > 0) {
            MultiplyBy(1u << exponent);
        }
    }

    std::string ToDecimal() const
    {
        std::vector<uint32_t> rest = limbs_;
        std::string digits;
        while (!rest.empty()) {
            // Divide by 10^9 and spell the remainder as nine digits.
            uint64_t remainder = 0;
            for (auto limb = rest.rbegin(); limb != rest.rend(); ++limb) {
                const uint64_t current = (remainder << 32) | *limb;
                *limb = static_cast<uint32_t>(current / 1'000'000'000);
                remainder = current % 1'000'000'000;
            }
            while (!rest.empty() && rest.back() == 0) {
                rest.pop_back();
            }
            for (int i = 0; i < 9; ++i) {
                digits += static_cast<char>('0' + remainder % 10);
                remainder /= 10;
            }
        }
        while (digits.size() > 1 && digits.back() == '0') {
            digits.pop_back();
        }
        if (digits.empty()) {
            digits = "0";
        }
        std::reverse(digits.begin(), digits.end());
        return digits;
    }

private:
    std::vector<uint32_t> limbs_;  // least significant first
};

// Adds one unit in the last place of a string of decimal digits; a carry out
// of the first digit prepends a "1".
void IncrementDecimal(std::string& digits)
{
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Cuts a digit string to its first `keep` digits, rounding half up on the
// next one; the digits cut become zeros, so the magnitude stays.
void RoundToSignificantDigits(std::string& digits, std::size_t keep)
{
    if (digits.size() <= keep) {
        return;
    }
    const bool up = digits[keep] >= '5';
    std::string tail(digits.size() - keep, '0');
    digits.resize(keep);
    if (up) {
        IncrementDecimal(digits);
    }
    digits += tail;
}

// The "%f" rendering of a finite, non-negative value: its exact decimal
// expansion is first cut to 17 significant digits (half up on the 18th),
// then rounded half up at the sixth decimal. Written out here because C
// libraries disagree on this rounding.
std::string FixedSixDecimals(double value)
{
    // The significand and exponent straight from the bits: value is
    // mantissa x 2^exponent.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto biasedExponent = static_cast<int>(bits >> 52 & 0x7ff);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    int exponent = -1074;  // subnormal
    if (biasedExponent != 0) {
        mantissa |= uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }

    BigUnsigned exact(mantissa);
    std::size_t fractionDigits = 0;  // value = digits x 10^-fractionDigits
    if (exponent >= 0) {
        exact.MultiplyByPowerOf2(exponent);
    } else {
        exact.MultiplyByPowerOf5(-exponent);
        fractionDigits = static_cast<std::size_t>(-exponent);
    }
    std::string digits = exact.ToDecimal();
    if (digits != "0") {
        RoundToSignificantDigits(digits, 17);
    }

    if (digits.size() <= fractionDigits) {
        digits.insert(0, fractionDigits + 1 - digits.size(), '0');
    }
    const std::size_t integerDigits = digits.size() - fractionDigits;
    std::string decimals = digits.substr(integerDigits);
    if (decimals.size() < 7) {
        decimals.append(7 - decimals.size(), '0');
    }
    std::string fixed = digits.substr(0, integerDigits) + decimals.substr(0, 6);
    if (decimals[6] >= '5') {
        IncrementDecimal(fixed);
    }
    const std::size_t point = fixed.size() - 6;
    return fixed.substr(0, point) + "." + fixed.substr(point);
}

constexpr std::string_view kSpaces(kSpaceBlock, kMaxSpaceRun);

std::string_view Spaces(int count)
{
    return kSpaces.substr(0, static_cast<std::size_t>(SpaceRunLength(count)));
}

}  // namespace

int GroupDigits(std::string& text)
{
    int commas = 0;
    // From the right: a comma goes in front of every complete group of four
    // that still has a character before it.
    for (std::size_t end = text.size(); end > 4; end -= 4) {
        text.insert(end - 4, 1, ',');
        ++commas;
    }
    return commas;
}

std::string GroupedYen(int64_t n)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    std::string text(buffer, result.ptr);
    GroupDigits(text);
    return text;
}

std::string FormatRatePercent(double annualRate)
{
    const double percent = annualRate * 100.0;
    std::string text;
    if (std::isnan(percent)) {
        text = "nan";
    } else if (std::isinf(percent)) {
        text = "inf";
    } else {
        text = FixedSixDecimals(std::fabs(percent));
    }
    if (std::signbit(percent) && !std::isnan(percent)) {
        text.insert(0, 1, '-');
    }
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

SpaceRuns MakeSpaceRuns(int c0, int c1, int c2, int c3)
{
    return SpaceRuns{{Spaces(c0), Spaces(c1), Spaces(c2), Spaces(c3)}};
}

HeadingPads CentreHeadingPads(std::string_view fields)
{
    HeadingPads pads;
    for (int i = 0; i < 5; ++i) {
        const std::size_t bar = fields.find('|');
        const int k = static_cast<int>(std::min<std::size_t>(
            bar == std::string_view::npos ? fields.size() : bar, kMaxSpaceRun * 2));
        fields.remove_prefix(bar == std::string_view::npos ? fields.size() : bar + 1);
        const bool narrow = k / 2 == 0;
        pads.pad[2 * i] = std::string(Spaces(narrow ? 1 : k - k / 2));
        pads.pad[2 * i + 1] = std::string(Spaces(narrow ? 0 : k / 2));
    }
    return pads;
}

void FormatArg::AppendTo(std::string& out) const
{
    if (isText_) {
        out += text_;
        return;
    }
    char buffer[24];
    out.append(buffer, WriteDecimal(buffer, number_));
}

void AppendFormatted(std::string& out, std::string_view format,
                     std::initializer_list<FormatArg> args)
{
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool conversion = format[i] == '%' && i + 1 < format.size() &&
                                (format[i + 1] == 's' || format[i + 1] == 'd');
        if (!conversion) {
            out += format[i];
            continue;
        }
        if (next != args.end()) {
            next->AppendTo(out);
            ++next;
        }
        ++i;
    }
}
