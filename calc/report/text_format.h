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

#include "calc/engine/exact_decimal.h"
#include "calc/engine/loan_terms.h"  // RepaymentMethod
#include "calc/report/line_writer.h"  // kMaxSpaceRun, the longest run of spaces

// pad[2i] goes before the i-th column label and pad[2i + 1] after it.
struct HeadingPads {
    std::array<std::string, 10> pad;
};

// "元利均等" or "元金均等": the method's name wherever a text names it.
const char* JapaneseMethodName(RepaymentMethod method);

// Inserts "," after every four characters counted from the right, as long as
// another character follows: amounts are grouped by four digits (myriads).
void GroupDigits(std::string& text);

// n in decimal with its digits grouped by four, a minus sign in front of a
// negative one: -12345 -> "-1,2345".
std::string GroupedYen(int64_t n);

// n with a comma before every group of three digits from the right:
// 100000 -> "100,000".
std::string Thousands(uint64_t n);

// An amount as lenders' pages write it, the 億 and the 万 apart and each
// part grouped by three digits: 38579007 -> "3,857万9,007円", 30000000 ->
// "3,000万円", 9007 -> "9,007円", 123456789 -> "1億2,345万6,789円",
// -686373 -> "-68万6,373円".
std::string ManYen(int64_t yen);

// A difference in ManYen's words, with its sign: "+68万6,373円", "-9,007円",
// and "0円" for none.
std::string SignedManYen(int64_t yen);

// A total as shown: grouped, or " " when it is negative, as only
// nonsensical rows can make it.
std::string TotalText(int64_t total);

// annualRate x 100 in six decimals with trailing zeros and a trailing "."
// removed: 0.03 -> "3", 0.025 -> "2.5".
std::string FormatRatePercent(double annualRate);

// A difference of dates in months, with its sign: "+12か月", "-3か月", "0か月".
std::string SignedMonths(int64_t months);

// Points of a rate's rise or shift with their sign, in plain decimals:
// "+1", "-0.25", "+0".
std::string SignedPoints(const ExactDecimal& points);

// count spaces, clamped to 0..kMaxSpaceRun; the view lives as long as the
// program.
std::string_view SpaceRun(int count);

// template holds five fields each ended by "|". A field of k bytes gets
// k - k/2 spaces before its label and k/2 after, or one before when k < 2.
HeadingPads CentreHeadingPads(std::string_view fields);

// One argument of AppendFormatted: a text for "%s" or an integer for "%d".
class FormatArg {
public:
    FormatArg(std::string_view text) : text_(text), isText_(true) {}
    FormatArg(const std::string& text) : text_(text), isText_(true) {}
    FormatArg(const char* text) : text_(text), isText_(true) {}
    FormatArg(int64_t number) : number_(number), isText_(false) {}

    void AppendTo(std::string& out) const;

private:
    std::string_view text_;
    int64_t number_ = 0;
    bool isText_;
};

// Appends format with each "%s" and "%d" replaced by the next argument in
// turn; a conversion without an argument left prints nothing. The output
// grows as needed, so no argument can overrun it.
void AppendFormatted(std::string& out, std::string_view format,
                     std::initializer_list<FormatArg> args);

// AppendFormatted's text alone.
std::string Formatted(std::string_view format, std::initializer_list<FormatArg> args);

// A text and its width in code page 932 bytes, which the caller knows:
// nothing here measures a Japanese string.
struct TableCell {
    std::string text;
    int bytes = 0;
};

// A cell of ASCII text, as wide as its bytes.
TableCell AsciiCell(std::string text);

// A table of centred labels over right-aligned cells, each cell between two
// full-width spaces and ended by "|": the yearly summary's shape. Each
// column is as wide as its widest cell, leaving its label at least one space
// each side; each line ended by lineEnd.
std::string AlignedTable(const std::vector<TableCell>& labels,
                         const std::vector<std::vector<TableCell>>& rows, std::string_view lineEnd);

// Appends text as a JSON string, between quotes: '"', '\\' and the control
// characters escaped, every other byte (UTF-8 included) as it is.
void AppendJsonString(std::string& out, std::string_view text);
