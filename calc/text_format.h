// Text helpers for amounts, rates and space alignment. Widths are byte counts
// of the Shift-JIS text, which in the calculators' fixed-pitch font equal
// display columns; only ASCII spaces and digits are measured here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// A run of spaces never exceeds this many bytes.
constexpr int kMaxSpaceRun = 29;

// Each slot views a run of spaces that lives as long as the program.
struct SpaceRuns {
    std::array<std::string_view, 4> slot;
};

// pad[2i] goes before the i-th column label and pad[2i + 1] after it.
struct HeadingPads {
    std::array<std::string, 10> pad;
};

// Inserts "," after every four characters counted from the right, as long as
// another character follows: amounts are grouped by four digits (myriads).
// Returns the number of commas inserted.
int GroupDigits(std::string& text);

// "%d" of n followed by its four-digit grouping.
std::string GroupedYen(int64_t n);

// annualRate x 100 in six decimals with trailing zeros and a trailing "."
// removed: 0.03 -> "3", 0.025 -> "2.5".
std::string FormatRatePercent(double annualRate);

// Slot k holds ck spaces; zero or less gives an empty slot.
SpaceRuns MakeSpaceRuns(int c0, int c1, int c2, int c3);

// template holds five fields each ended by "|". A field of k bytes gets
// k - k/2 spaces before its label and k/2 after, or one before when k < 2.
HeadingPads CentreHeadingPads(std::string_view fields);

// One argument of a format: a text for "%s" or an integer for "%d".
class FormatArg {
public:
    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const char* text) : kind_(Kind::Text), text_(text) {}
    FormatArg(int64_t number) : kind_(Kind::Number), number_(number) {}
    // A run of spaces for "%s", such as a SpaceRuns slot, copied in one
    // block; it never exceeds kMaxSpaceRun.
    static FormatArg Spaces(std::string_view run);

    // The most bytes WriteTo can write, slack included.
    std::size_t MaxSize() const;
    char* WriteTo(char* out) const;

private:
    enum class Kind : uint8_t { Text, Number, Spaces };
    FormatArg(Kind kind, int64_t number) : kind_(kind), number_(number) {}

    Kind kind_;
    std::string_view text_;
    int64_t number_ = 0;  // the number, or the count of spaces
};

// A format with each "%s" and "%d" replaced by the next argument in turn; a
// conversion without an argument left prints nothing. The format is split
// into its literal pieces once, so that a line per period is built without
// scanning it again. The output grows as needed, so no argument can overrun
// it.
class LineFormat {
public:
    explicit LineFormat(std::string_view format);
    LineFormat(const LineFormat&) = delete;  // the pieces view storage_
    LineFormat& operator=(const LineFormat&) = delete;

    // Formats into scratch, whose buffer only ever grows, and returns a view
    // of the line that lasts until scratch is used again.
    std::string_view Format(std::string& scratch, std::initializer_list<FormatArg> args) const;
    void AppendTo(std::string& out, std::initializer_list<FormatArg> args) const;

private:
    // The format followed by padding, so that short pieces are copied in
    // blocks of a fixed size.
    std::string storage_;
    std::vector<std::string_view> pieces_;  // one more than the conversions
    std::size_t piecesSize_ = 0;
};

// LineFormat(format).AppendTo(out, args), for a format used once.
void AppendFormatted(std::string& out, std::string_view format,
                     std::initializer_list<FormatArg> args);

// Number of characters of n printed in decimal, a minus sign included.
int DecimalLength(int64_t n);
