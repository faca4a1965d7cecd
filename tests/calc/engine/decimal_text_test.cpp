#include "calc/engine/decimal_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(NearestDouble, RoundsToNearestEvenAndSaturatesOutOfRange)
{
    const struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"3e0", 3.0},
        {"31415926e-7", 3.1415926},
        {"1e-2", 0.01},
        {"9007199254740993e0", 0x1p53},                  // a tie goes to the even neighbour
        {"9007199254740995e0", 0x1.0000000000002p53},
        {"22250738585072011e-324", 0x0.fffffffffffffp-1022},  // just below the least normal
        {"17976931348623157e292", DBL_MAX},
        {"17976931348623158e292", DBL_MAX},
        {"17976931348623159e292", INFINITY},             // past DBL_MAX and its half step
        {"1e400", INFINITY},
        {"5e-324", 0x1p-1074},
        {"24703282292062328e-340", 0x1p-1074},           // just above half the least subnormal
        {"24703282292062327e-340", 0.0},
        {"1e-400", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(SameBits(NearestDouble(c.text), c.value));
    }
}

TEST(ExactFixed, SpellsOutTheWholeExpansion)
{
    EXPECT_EQ(ExactFixed(0.1, 55), "0.1000000000000000055511151231257827021181583404541015625");
    EXPECT_EQ(ExactFixed(3.0, 7), "3.0000000");
    EXPECT_EQ(ExactFixed(0.0, 7), "0.0000000");
    EXPECT_EQ(ExactFixed(DBL_MAX, 0),
              "17976931348623157081452742373170435679807056752584499659891747680315726078002853876"
              "05895586327668781715404589535143824642343213268894641827684675467035375169860499105"
              "76551282076245490090389328944075868508455133942304583236903222948165808559332123348"
              "274797826204144723168738177180919299881250404026184124858368");
    // The least subnormal: 323 zeros after the point, then its 751 digits.
    const std::string least = ExactFixed(0x1p-1074, 1074);
    ASSERT_EQ(least.size(), 2u + 1074u);
    EXPECT_EQ(least.substr(0, 2 + 323), "0." + std::string(323, '0'));
    EXPECT_EQ(least.substr(2 + 323, 20), "49406564584124654417");
    EXPECT_EQ(least.substr(least.size() - 5), "65625");
}

// Where the C++ library has the floating-point conversions (native and
// Windows builds), the shared path must agree with them bit for bit.
#ifdef __cpp_lib_to_chars
namespace {

// The decimals that spell a non-negative double out exactly, as the rate's
// rendering asks for them.
int ExactDecimals(double value)
{
    int exponent = 0;
    std::frexp(value, &exponent);
    return std::clamp(53 - exponent, 7, 1074);
}

}  // namespace

TEST(DecimalText, AgreesWithTheCppLibraryOverRandomValues)
{
    std::mt19937_64 random(20250101);
    char expected[309 + 1 + 1074 + 1];
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random() >> 1;  // non-negative
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        const int decimals = ExactDecimals(value);
        const auto written = std::to_chars(expected, expected + sizeof expected, value,
                                           std::chars_format::fixed, decimals);
        ASSERT_EQ(ExactFixed(value, decimals), std::string(expected, written.ptr))
            << std::hexfloat << value;
    }

    for (int i = 0; i < 20000; ++i) {
        // 1 to 40 digits with a non-zero first one, and an exponent that
        // reaches past both ends of the range, as the rate reader builds them.
        std::string text(1, static_cast<char>('1' + random() % 9));
        const std::size_t more = random() % 40;
        for (std::size_t d = 0; d < more; ++d) {
            text += static_cast<char>('0' + random() % 10);
        }
        const int64_t exponent =
            static_cast<int64_t>(random() % 801) - 400 - static_cast<int64_t>(text.size());
        text += "e" + std::to_string(exponent);
        double value = 0.0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value,
                                          std::chars_format::scientific);
        if (read.ec == std::errc::result_out_of_range) {
            value = exponent > 0 ? INFINITY : 0.0;
        }
        ASSERT_TRUE(SameBits(NearestDouble(text), value)) << text;
    }
}
#endif
