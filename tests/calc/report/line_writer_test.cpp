#include "calc/report/line_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Writes into room of exactly the line's length plus the slack, so that the
// sanitizer build catches a write beyond it.
template <class Write>
std::string WrittenLine(std::size_t expectedSize, Write write)
{
    std::vector<char> room(expectedSize + kWriteSlack);
    char* const begin = room.data();
    const char* const end = write(begin);
    return std::string(begin, static_cast<std::size_t>(end - begin));
}

}  // namespace

TEST(WriteDecimal, NumbersOfEveryLength)
{
    // Every digit count from 1 to 19, either side of each boundary, and the
    // edges of the 32-bit range, where the writing changes method.
    std::vector<int64_t> numbers = {0, INT64_MIN, INT32_MIN, INT32_MAX, UINT32_MAX,
                                    int64_t{UINT32_MAX} + 1};
    int64_t power = 1;
    for (int digits = 1; digits <= 19; ++digits) {
        power = digits == 1 ? 1 : power * 10;
        const int64_t largest = digits < 19 ? power * 10 - 1 : INT64_MAX;
        numbers.insert(numbers.end(), {power, power - 1, -power, largest, -largest, power + 1});
    }
    for (const int64_t n : numbers) {
        const std::string expected = std::to_string(n);
        EXPECT_EQ(WrittenLine(expected.size(), [n](char* out) { return WriteDecimal(out, n); }),
                  expected);
        EXPECT_EQ(DecimalLength(n), static_cast<int>(expected.size())) << n;
    }
}

TEST(WriteDecimal, EveryNumberBelowAMillionAndAStrideBeyond)
{
    // The digits are split in lanes of a word: every value of the low lane,
    // and of the high lane below 100, then samples of every length.
    std::string expected;
    for (int64_t n = 0; n < UINT32_MAX; n += n < 1'000'000 ? 1 : 999'983) {
        expected = std::to_string(n);
        const std::string written =
            WrittenLine(expected.size(), [n](char* out) { return WriteDecimal(out, n); });
        if (written != expected) {
            FAIL() << n << " was written as " << written;
        }
    }
}

TEST(FigureColumn, RightAlignsUnderItsWidthWithinOneRun)
{
    const struct Case {
        int width;
        int64_t number;
        std::string expected;
    } cases[] = {
        {0, 42, "42"},
        {5, 42, "   42"},
        {3, -5, " -5"},
        {3, 0, "  0"},
        // A wider number gets no pad, never a negative one.
        {2, 12345, "12345"},
        {-3, 7, "7"},
        // A run never exceeds what a slot holds.
        {kMaxSpaceRun + 1, 7, std::string(kMaxSpaceRun, ' ') + "7"},
        {1000, 7, std::string(kMaxSpaceRun, ' ') + "7"},
        {11, INT32_MIN, "-2147483648"},
        {10, 4'294'967'295, "4294967295"},
        {10, 4'294'967'296, "4294967296"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        FigureColumn column(c.width);
        EXPECT_EQ(WrittenLine(c.expected.size(),
                              [&](char* out) { return column.Write(out, c.number); }),
                  c.expected);
    }
}

TEST(FigureColumn, EveryWidthOfAFigureAsPaddingItsDigitCount)
{
    // Figures that fill their column are written by blanking leading zeros,
    // others by counting digits, and a figure like the last is copied: each
    // gives the pad and digits counted out, across every boundary of a
    // width and of the eight-digit lanes, written in turn and again.
    std::vector<int64_t> numbers = {0, -1, INT32_MIN, INT32_MAX, UINT32_MAX, int64_t{UINT32_MAX} + 1,
                                    9'999'999'999, 10'000'000'000, INT64_MAX, 0};
    for (int64_t n = 0; n < UINT32_MAX; n += n < 100'000 ? 1 : 99'991) {
        numbers.push_back(n);
    }
    for (int64_t power = 10; power <= 10'000'000'000; power *= 10) {
        numbers.insert(numbers.end(), {power - 1, power, power, power + 1, 2 * power - 1, 2 * power});
    }
    for (int width = 0; width <= 12; ++width) {
        FigureColumn column(width);
        for (const int64_t n : numbers) {
            const std::string digits = std::to_string(n);
            const int pad = std::max(0, width - static_cast<int>(digits.size()));
            const std::string expected = std::string(static_cast<std::size_t>(pad), ' ') + digits;
            const std::string written =
                WrittenLine(expected.size(), [&](char* out) { return column.Write(out, n); });
            if (written != expected) {
                FAIL() << n << " in " << width << " bytes was written as \"" << written << '"';
            }
        }
    }
}

TEST(WriteText, PiecesFollowOneAnotherWithoutTheSlack)
{
    // Each run's block is overwritten by what follows it.
    const std::string expected = "　|" + std::string(kMaxSpaceRun, ' ') + "|  |年";
    EXPECT_EQ(WrittenLine(expected.size(),
                          [](char* out) {
                              out = WriteText(out, "　|");
                              out = WriteSpaces(out, 1000);
                              out = WriteText(out, "|");
                              out = WriteSpaces(out, 2);
                              out = WriteSpaces(out, -4);
                              return WriteText(out, "|年");
                          }),
              expected);
}
