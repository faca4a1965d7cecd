/*
 * Reads whole and fixed-point numbers from text, with nullopt for refused text so that it stays
 * distinct from a typed 0.
 */
#include "calc/engine/digits.h"

#include <charconv>

std::optional<uint32_t> ReadUnsignedNumber(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after each digit, so value is at most 4,294,967,295 before the next step and the
        // 64-bit product cannot wrap, however long the text.
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

// Here refused text and a typed 0 both give 0.
uint32_t ReadUnsignedField(std::string_view text) { return ReadUnsignedNumber(text).value_or(0); }

bool IsDigits(std::string_view text, std::size_t most)
{
    if (text.empty() || text.size() > most) {
        return false;
    }
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

std::optional<uint64_t> ReadYenDigits(std::string_view text)
{
    uint64_t yen = 0;
    // Nineteen digits stay below 10^19, within 64 unsigned bits, so from_chars cannot overflow.
    if (!IsDigits(text, 19)) {
        return std::nullopt;
    }
    std::from_chars(text.data(), text.data() + text.size(), yen);
    return yen;
}

std::optional<uint32_t> ReadFixedDecimal(std::string_view text, std::size_t wholeDigits,
                                         std::size_t decimals)
{
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // A point needs digits on both sides: "1." and ".5" are refused.
    if (!IsDigits(whole, wholeDigits) ||
        (point != std::string_view::npos && !IsDigits(fraction, decimals))) {
        return std::nullopt;
    }
    uint32_t value = ReadUnsignedField(whole);
    // Missing places count as zeros: with decimals 2, "1.5" goes 1, 15, 150. Up to 9 digits in
    // total fit 32 bits.
    for (std::size_t place = 0; place < decimals; ++place) {
        value = value * 10 +
                (place < fraction.size() ? static_cast<uint32_t>(fraction[place] - '0') : 0);
    }
    return value;
}
