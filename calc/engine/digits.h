// The readers of whole numbers typed as decimal digits, which every field
// and option text shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The blanks the C library skips before a number.
inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads an unsigned decimal number ("0".."4294967295") between optional
// blanks. Anything else (a sign, a comma, a unit, an exponent, digits out of
// range) is no number.
std::optional<uint32_t> ReadUnsignedNumber(std::string_view text);

// The calculators' reading of a whole-number field: no number reads as 0, so
// that it fails validation rather than being read as a different number.
uint32_t ReadUnsignedField(std::string_view text);

// Whether text is 1 to most decimal digits and nothing else.
bool IsDigits(std::string_view text, std::size_t most);

// A sum of yen typed as digits only, at most nineteen of them (more cannot
// be a sum any loan compares with).
std::optional<uint64_t> ReadYenDigits(std::string_view text);

// A decimal of 1 to wholeDigits digits, then optionally "." and 1 to
// decimals digits, scaled by 10^decimals so that it is exact: ("2.2", 3, 4)
// -> 22,000. wholeDigits + decimals is at most 9.
std::optional<uint32_t> ReadFixedDecimal(std::string_view text, std::size_t wholeDigits,
                                         std::size_t decimals);
