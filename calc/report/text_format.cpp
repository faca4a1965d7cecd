/*
 * Turns amounts, rates and signed differences into text and assembles formats, tables and JSON
 * strings from them. Negative amounts are handled as an unsigned magnitude with the sign added
 * afterwards, which covers the whole int64 range. AppendFormatted is the base of Formatted and
 * takes its arguments as FormatArg views, which must not outlive the call. AlignedTable relies on
 * widths supplied in its cells and pads with SpaceRun, whose views point into one constant block,
 * so padding allocates no string of its own.
 */
#include "calc/report/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "calc/report/fixed_six_decimals.h"

namespace {

constexpr std::string_view kSpaces(kSpaceBlock, kMaxSpaceRun);

}  // namespace

std::string_view SpaceRun(int count)
{
    return kSpaces.substr(0, static_cast<std::size_t>(SpaceRunLength(count)));
}

const char* JapaneseMethodName(RepaymentMethod method)
{
    return method == RepaymentMethod::EqualPayment ? "元利均等" : "元金均等";
}

void GroupDigits(std::string& text)
{
    // From the right: a comma goes in front of every complete group of four
    // that still has a character before it.
    for (std::size_t end = text.size(); end > 4; end -= 4) {
        // Inserting at end - 4 moves only characters already passed, so the next position to the
        // left stays right. "10000000" becomes "1000,0000" and the loop stops at 4, leaving no
        // comma in front.
        text.insert(end - 4, 1, ',');
    }
}

std::string GroupedYen(int64_t n)
{
    // Only the digits are grouped; the magnitude is taken in unsigned
    // arithmetic so that the lowest int64 has one too.
    const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    std::string text(buffer, result.ptr);
    // Grouping comes before the sign, since GroupDigits counts any character: "-1234" would turn
    // into "-,1234".
    GroupDigits(text);
    return n < 0 ? "-" + text : text;
}

std::string Thousands(uint64_t n)
{
    std::string text = std::to_string(n);
    for (std::size_t end = text.size(); end > 3; end -= 3) {
        text.insert(end - 3, 1, ',');
    }
    return text;
}

std::string ManYen(int64_t yen)
{
    const uint64_t magnitude = yen < 0 ? 0 - static_cast<uint64_t>(yen) : static_cast<uint64_t>(yen);
    // 123456789 splits into 1, 2345 and 6789. The highest part has no upper limit of four digits,
    // so Thousands may put commas into it as well.
    const uint64_t oku = magnitude / 100'000'000;
    const uint64_t man = magnitude / 10'000 % 10'000;
    const uint64_t rest = magnitude % 10'000;
    std::string text = yen < 0 ? "-" : "";
    if (oku > 0) {
        text += Thousands(oku) + "億";
    }
    if (man > 0) {
        text += Thousands(man) + "万";
    }
    // Parts that are zero are skipped, so 100000000 reads "1億円"; only an amount of zero as a whole
    // is written as "0円".
    if (rest > 0 || magnitude == 0) {
        text += Thousands(rest);
    }
    return text + "円";
}

// A negative amount already has its minus from ManYen, and zero gets no sign.
std::string SignedManYen(int64_t yen) { return (yen > 0 ? "+" : "") + ManYen(yen); }

std::string TotalText(int64_t total) { return total < 0 ? " " : GroupedYen(total); }

std::string FormatRatePercent(double annualRate)
{
    const double percent = annualRate * 100.0;
    std::string text;
    if (std::isnan(percent)) {
        text = "nan";
    } else if (std::isinf(percent)) {
        text = "inf";
    } else {
        // Six decimals hide the binary error of the multiplication: 0.07 x 100 is slightly above 7
        // but still comes out as "7". The sign is left to the signbit test below.
        text = FixedSixDecimals(std::fabs(percent));
    }
    if (std::signbit(percent) && !std::isnan(percent)) {
        text.insert(0, 1, '-');
    }
    // The decimal point stops this loop, so zeros of the whole part survive: "100.000000" shrinks
    // to "100." and then to "100".
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

HeadingPads CentreHeadingPads(std::string_view fields)
{
    HeadingPads pads;
    for (int i = 0; i < 5; ++i) {
        const std::size_t bar = fields.find('|');
        // Limited to twice the longest run before the cast, so that each half fits into one
        // SpaceRun. A missing field counts as empty and gets the narrow padding.
        const int k = static_cast<int>(std::min<std::size_t>(
            bar == std::string_view::npos ? fields.size() : bar, kMaxSpaceRun * 2));
        fields.remove_prefix(bar == std::string_view::npos ? fields.size() : bar + 1);
        const bool narrow = k / 2 == 0;
        // An odd space goes before the label: a field of 5 gets 3 before and 2 after.
        pads.pad[2 * i] = std::string(SpaceRun(narrow ? 1 : k - k / 2));
        pads.pad[2 * i + 1] = std::string(SpaceRun(narrow ? 0 : k / 2));
    }
    return pads;
}

void FormatArg::AppendTo(std::string& out) const
{
    if (isText_) {
        out += text_;
        return;
    }
    // The longest int64 has 19 digits and a minus sign, so 24 characters are enough.
    char buffer[24];
    out.append(buffer, WriteDecimal(buffer, number_));
}

void AppendFormatted(std::string& out, std::string_view format,
                     std::initializer_list<FormatArg> args)
{
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Any other "%" is copied as it stands, so there is no "%%" escape. The letter is not
        // checked against the argument: the FormatArg itself knows whether it is text or a number.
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
        // Steps over the conversion letter. Inserted text is never scanned again, so a "%d" inside
        // an argument stays as it is.
        ++i;
    }
}

std::string Formatted(std::string_view format, std::initializer_list<FormatArg> args)
{
    std::string text;
    AppendFormatted(text, format, args);
    return text;
}

std::string SignedMonths(int64_t months)
{
    return (months > 0 ? "+" : "") + std::to_string(months) + "か月";
}

std::string SignedPoints(const ExactDecimal& points)
{
    // Points are read from a rate field's few characters, so they always fit.
    const std::string text = PlainText(points, 64).value_or("");
    // A negative text has its own minus; zero takes a plus and reads "+0".
    return points.mantissa < 0 ? text : "+" + text;
}

TableCell AsciiCell(std::string text)
{
    // The size has to be read before the text is moved into the cell.
    const int bytes = static_cast<int>(text.size());
    return {std::move(text), bytes};
}

std::string AlignedTable(const std::vector<TableCell>& labels,
                         const std::vector<std::vector<TableCell>>& rows, std::string_view lineEnd)
{
    // A cell is its field between two full-width spaces, four bytes wider
    // than the field; a field leaves its label at least one space each side.
    std::vector<int> widths;
    for (const TableCell& label : labels) {
        // A column is printed four bytes wider than its width, so starting from the label less 2
        // leaves it two spare bytes, one on each side.
        widths.push_back(label.bytes - 2);
    }
    for (const std::vector<TableCell>& row : rows) {
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].bytes);
        }
    }

    std::string table;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // With a label of 10 bytes over a widest cell of 9 the spare is 9 + 4 - 10 = 3: two spaces
        // to the left and one to the right.
        const int spare = widths[i] + 4 - labels[i].bytes;
        table += SpaceRun(spare - spare / 2);  // the odd space to the left
        table += labels[i].text;
        table += SpaceRun(spare / 2);
        table += '|';
    }
    table += lineEnd;
    for (const std::vector<TableCell>& row : rows) {
        // Cells beyond the labels are ignored here as in the width pass, and a short row simply
        // ends early.
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            table += "　";
            table += SpaceRun(widths[i] - row[i].bytes);
            table += row[i].text;
            table += "　|";
        }
        table += lineEnd;
    }
    return table;
}

void AppendJsonString(std::string& out, std::string_view text)
{
    // Runs of bytes that need no escape are appended whole.
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Taken as unsigned because UTF-8 bytes from 0x80 up would be negative in a signed char
        // and pass for control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
        }
    }
    // Appends what follows the last escaped byte, which is the whole text when nothing needed an
    // escape.
    out.append(text.data() + run, text.size() - run);
    out += '"';
}
