#include "calc/report/line_writer.h"

#include <gtest/gtest.h>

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

TEST(WriteAligned, RightAlignsUnderAWidthWithinOneRun)
{
    const struct Case {
        int width;
        int64_t number;
        std::string expected;
    } cases[] = {
        {0, 42, "42"},
        {5, 42, "   42"},
        {3, -5, " -5"},
        // A wider number gets no pad, never a negative one.
        {2, 12345, "12345"},
        {-3, 7, "7"},
        // A run never exceeds what a slot holds.
        {kMaxSpaceRun + 1, 7, std::string(kMaxSpaceRun, ' ') + "7"},
        {1000, 7, std::string(kMaxSpaceRun, ' ') + "7"},
        {11, INT32_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(WrittenLine(c.expected.size(),
                              [&c](char* out) { return WriteAligned(out, c.number, c.width); }),
                  c.expected);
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
