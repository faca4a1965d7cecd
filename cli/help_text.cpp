#include "cli/help_text.h"

#include <algorithm>  // std::min

namespace {

// The East Asian wide and full-width blocks a help can hold.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The code point that starts at text[i], and its length in bytes.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length)
{
    const auto byte = static_cast<unsigned char>(text[i]);
    length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    if (i + length > text.size()) {
        length = 1;
        return byte;
    }
    char32_t c = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    return c;
}

// The indent of a line's continuation.
std::size_t IndentOf(std::string_view line, std::size_t descriptionColumn)
{
    const std::size_t blanks = std::min(line.find_first_not_of(' '), line.size());
    return blanks == 2 ? descriptionColumn : blanks;
}

// The last blank before which the line fits in columns, past the indent.
std::size_t LastFittingBlank(std::string_view line, std::size_t indent, std::size_t columns)
{
    std::size_t cut = std::string_view::npos;
    std::size_t width = 0;
    for (std::size_t i = 0, length = 0; i < line.size() && width <= columns; i += length) {
        const char32_t c = Decode(line, i, length);
        if (c == ' ' && i > indent) {
            cut = i;
        }
        width += IsWide(c) ? 2 : 1;
    }
    return cut;
}

void AppendFitted(std::string& out, std::string_view line, std::size_t columns,
                  std::size_t descriptionColumn)
{
    const std::size_t indent = IndentOf(line, descriptionColumn);
    std::string rest(line);
    while (DisplayWidth(rest) > columns) {
        const std::size_t cut = LastFittingBlank(rest, indent, columns);
        const std::size_t next = cut == std::string::npos ? cut : rest.find_first_not_of(' ', cut);
        if (next == std::string::npos) {
            break;  // a word wider than the line is left whole
        }
        out.append(rest, 0, rest.find_last_not_of(' ', cut) + 1).append("\n");
        rest = std::string(indent, ' ') + rest.substr(next);
    }
    out.append(rest).append("\n");
}

}  // namespace

std::size_t DisplayWidth(std::string_view text)
{
    std::size_t width = 0;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        width += IsWide(Decode(text, i, length)) ? 2 : 1;
    }
    return width;
}

std::string FitHelp(std::string_view help, std::size_t columns, std::size_t descriptionColumn)
{
    std::string out;
    while (!help.empty()) {
        const std::size_t end = help.find('\n');
        AppendFitted(out, help.substr(0, end), columns, descriptionColumn);
        if (end == std::string_view::npos) {
            out.pop_back();  // the last line had no line end
            break;
        }
        help.remove_prefix(end + 1);
    }
    return out;
}
