// The shared strtod and snprintf path against the C++ library's own
// floating-point conversions, which the WebAssembly build lacks. Input
// (little-endian, missing bytes are 0):
//   bytes 0-7    a double's bits (the sign bit is cleared): its exact fixed
//                expansion must equal std::to_chars'
//   bytes 8-9    a decimal exponent, -1000 to 1000 past the digits
//   then         digits, one per byte (b % 10, a leading zero made 1): their
//                nearest double must equal std::from_chars'
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/engine/decimal_text.h"
#include "fuzz/input.h"
#include "fuzz/require.h"

namespace {

void CheckFixed(uint64_t bits)
{
    bits &= ~(uint64_t{1} << 63);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) {
        return;
    }
    int exponent = 0;
    std::frexp(value, &exponent);
    const int decimals = std::clamp(53 - exponent, 0, 1074);
    char expected[309 + 1 + 1074 + 1];
    const auto written = std::to_chars(expected, expected + sizeof expected, value,
                                       std::chars_format::fixed, decimals);
    Require(ExactFixed(value, decimals) == std::string(expected, written.ptr),
            "the fixed expansion equals std::to_chars'");
}

void CheckNearest(std::string digits, int64_t exponent)
{
    if (digits.empty()) {
        return;
    }
    if (digits[0] == '0') {
        digits[0] = '1';
    }
    const std::string text = digits + "e" + std::to_string(exponent);
    double expected = 0.0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), expected,
                                      std::chars_format::scientific);
    if (read.ec == std::errc::result_out_of_range) {
        expected = exponent + static_cast<int64_t>(digits.size()) > 0 ? INFINITY : 0.0;
    }
    const double value = NearestDouble(text);
    Require(std::memcmp(&value, &expected, sizeof value) == 0,
            "the nearest double equals std::from_chars'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Input input(data, size);
    CheckFixed(input.Take(8));
    const int64_t exponent = static_cast<int64_t>(input.Take(2) % 2001) - 1000;
    std::string digits;
    for (std::size_t i = 10; i < size; ++i) {
        digits += static_cast<char>('0' + data[i] % 10);
    }
    CheckNearest(digits, exponent - static_cast<int64_t>(digits.size()));
    return 0;
}
