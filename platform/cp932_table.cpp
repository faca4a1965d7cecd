#include "platform/cp932_table.h"

#include <algorithm>
#include <iterator>

constexpr Cp932Entry kCp932Table[] = {
#include "platform/cp932_table.inc"
};
const std::size_t kCp932TableSize = std::size(kCp932Table);

namespace {

constexpr bool SortedByCodePoint()
{
    for (std::size_t i = 1; i < std::size(kCp932Table); ++i) {
        if (kCp932Table[i - 1].unicode >= kCp932Table[i].unicode) {
            return false;
        }
    }
    return true;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point of the two- or three-byte UTF-8 sequence at the start of
// text, which holds at least one non-ASCII byte, and its length; a length
// of 0 when it is not one. Code page 932 holds no character beyond the
// basic plane, so longer sequences need not be read.
std::pair<char32_t, std::size_t> DecodeNonAscii(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if ((byte(0) & 0xE0) == 0xC0 && text.size() >= 2 && IsContinuation(byte(1))) {
        const char32_t code = (char32_t{byte(0) & 0x1Fu} << 6) | (byte(1) & 0x3Fu);
        return {code, code >= 0x80 ? 2 : 0};  // an overlong form is not UTF-8
    }
    if ((byte(0) & 0xF0) == 0xE0 && text.size() >= 3 && IsContinuation(byte(1)) &&
        IsContinuation(byte(2))) {
        const char32_t code = (char32_t{byte(0) & 0x0Fu} << 12) |
                              (char32_t{byte(1) & 0x3Fu} << 6) | (byte(2) & 0x3Fu);
        return {code, code >= 0x800 ? 3 : 0};
    }
    return {0, 0};
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

static_assert(SortedByCodePoint(), "the table is searched by code point");

std::optional<std::string> TableUtf8ToCp932(std::string_view utf8)
{
    const Cp932Entry* const end = kCp932Table + kCp932TableSize;
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        if (static_cast<unsigned char>(utf8.front()) < 0x80) {
            out += utf8.front();
            utf8.remove_prefix(1);
            continue;
        }
        const auto [code, length] = DecodeNonAscii(utf8);
        const Cp932Entry* entry = std::lower_bound(
            kCp932Table, end, code,
            [](const Cp932Entry& e, char32_t c) { return e.unicode < c; });
        if (length == 0 || entry == end || entry->unicode != code) {
            return std::nullopt;
        }
        out += static_cast<char>(entry->cp932 >> 8);
        out += static_cast<char>(entry->cp932 & 0xFF);
        utf8.remove_prefix(length);
    }
    return out;
}

std::optional<std::string> TableCp932ToUtf8(std::string_view cp932)
{
    const Cp932Entry* const end = kCp932Table + kCp932TableSize;
    std::string out;
    while (!cp932.empty()) {
        const auto lead = static_cast<unsigned char>(cp932.front());
        if (lead < 0x80) {
            out += cp932.front();
            cp932.remove_prefix(1);
            continue;
        }
        if (cp932.size() < 2) {
            return std::nullopt;
        }
        const auto code = static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(cp932[1]));
        const Cp932Entry* entry =
            std::find_if(kCp932Table, end, [code](const Cp932Entry& e) { return e.cp932 == code; });
        if (entry == end) {
            return std::nullopt;
        }
        AppendUtf8(out, entry->unicode);
        cp932.remove_prefix(2);
    }
    return out;
}
