#include "calc/engine/typed_number.h"

#include <cstddef>
#include <utility>

#include "calc/engine/digits.h"

namespace {

// U+FF0B to U+FF19, the full-width "+,-./0123456789", are the ASCII
// characters 0x2B to 0x39 moved up by 0xFEE0; in UTF-8, EF BC 8B to EF BC 99.
// The minus sign U+2212 (E2 88 92) is read as "-" too. (The core's sources
// hold only text of code page 932, so these are written as their bytes.)
std::string HalfWidth(std::string_view typed)
{
    constexpr std::string_view kWideLead = "\xEF\xBC";
    constexpr std::string_view kMinusSign = "\xE2\x88\x92";
    std::string text;
    text.reserve(typed.size());
    while (!typed.empty()) {
        const auto third = typed.size() >= 3 ? static_cast<unsigned char>(typed[2]) : 0;
        if (typed.substr(0, 2) == kWideLead && third >= 0x8B && third <= 0x99) {
            text += static_cast<char>('+' + (third - 0x8B));
            typed.remove_prefix(3);
        } else if (typed.substr(0, 3) == kMinusSign) {
            text += '-';
            typed.remove_prefix(3);
        } else {
            text += typed.front();
            typed.remove_prefix(1);
        }
    }
    return text;
}

// Whether run (digits and commas, with a comma) is 1 to 3 digits, then
// groups of a comma and exactly three digits.
bool GroupedByThousands(std::string_view run)
{
    const std::size_t first = run.find(',');
    if (first == 0 || first > 3 || (run.size() - first) % 4 != 0) {
        return false;
    }
    for (std::size_t i = first; i < run.size(); i += 4) {
        if (run[i] != ',' || !IsDigit(run[i + 1]) || !IsDigit(run[i + 2]) || !IsDigit(run[i + 3])) {
            return false;
        }
    }
    return true;
}

// Each run of digits with commas between them, ungrouped where it is
// grouped by thousands.
std::string Ungrouped(const std::string& text)
{
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            result += text[i++];
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() &&
               (IsDigit(text[end]) || (text[end] == ',' && end + 1 < text.size() && IsDigit(text[end + 1])))) {
            ++end;
        }
        const std::string_view run(text.data() + i, end - i);
        if (run.find(',') != std::string_view::npos && GroupedByThousands(run)) {
            for (const char c : run) {
                if (c != ',') {
                    result += c;
                }
            }
        } else {
            result.append(run);
        }
        i = end;
    }
    return result;
}

// Digits from text[i] on; i moves past them.
std::string_view DigitsAt(std::string_view text, std::size_t& i)
{
    const std::size_t from = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return text.substr(from, i - from);
}

}  // namespace

std::string AsciiNumberText(std::string_view typed, Grouping grouping)
{
    const std::string text = HalfWidth(typed);
    return grouping == Grouping::Thousands ? Ungrouped(text) : text;
}

std::string AsciiMonthText(std::string_view typed)
{
    const std::string text = HalfWidth(typed);
    std::string_view rest(text);
    while (!rest.empty() && IsBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && IsBlank(rest.back())) {
        rest.remove_suffix(1);
    }
    // Year, separator, month and what ends the month: "年" and "月", or "/".
    std::size_t i = 0;
    const std::string_view year = DigitsAt(rest, i);
    for (const auto& [separator, end] : {std::pair<std::string_view, std::string_view>{"年", "月"}, {"/", ""}}) {
        std::size_t j = i;
        if (year.empty() || rest.substr(j, separator.size()) != separator) {
            continue;
        }
        j += separator.size();
        const std::string_view month = DigitsAt(rest, j);
        if (!month.empty() && rest.substr(j) == end) {
            return std::string(year) + "." + std::string(month);
        }
    }
    return text;
}
