#include "platform/cp932_table.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// A code is one byte below 0x100, else two, lead byte first.
struct Cp932Run {
    uint16_t unicode;  // the first of count code points of the basic plane
    uint16_t cp932;    // the first of their codes, one after another
    uint16_t count;
};

// A character of the block of 256 code points that kBlocks places it in.
struct Cp932Single {
    uint8_t low;  // the low byte of its code point
    uint8_t lead;
    uint8_t trail;
};

#include "platform/cp932_table.inc"

template <std::size_t N>
constexpr bool SortedByCodePoint(const Cp932Run (&runs)[N])
{
    for (std::size_t i = 1; i < N; ++i) {
        if (runs[i - 1].unicode + runs[i - 1].count > runs[i].unicode) {
            return false;
        }
    }
    return true;
}

constexpr bool SinglesSortedByCodePoint()
{
    if (std::size(kBlocks) != 257 || kBlocks[0] != 0 || kBlocks[256] != std::size(kSingles)) {
        return false;
    }
    for (std::size_t block = 0; block < 256; ++block) {
        for (std::size_t i = kBlocks[block] + 1; i < kBlocks[block + 1]; ++i) {
            if (kSingles[i - 1].low >= kSingles[i].low) {
                return false;
            }
        }
    }
    return true;
}

static_assert(SortedByCodePoint(kRuns) && SortedByCodePoint(kOneWay) && SinglesSortedByCodePoint(),
              "the tables are searched by code point");

uint16_t CodeOfSingle(const Cp932Single& single)
{
    return static_cast<uint16_t>(single.lead << 8 | single.trail);
}

template <std::size_t N>
std::optional<uint16_t> CodeInRuns(const Cp932Run (&runs)[N], char32_t character)
{
    const Cp932Run* next = std::upper_bound(std::begin(runs), std::end(runs), character,
                                            [](char32_t c, const Cp932Run& run) { return c < run.unicode; });
    if (next == std::begin(runs) || character - next[-1].unicode >= next[-1].count) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(next[-1].cp932 + (character - next[-1].unicode));
}

// The code glibc writes for a character of the basic plane beyond ASCII.
std::optional<uint16_t> CodeOf(char32_t character)
{
    if (const std::optional<uint16_t> run = CodeInRuns(kRuns, character)) {
        return run;
    }
    const Cp932Single* first = kSingles + kBlocks[character >> 8];
    const Cp932Single* last = kSingles + kBlocks[(character >> 8) + 1];
    const char32_t low = character & 0xFF;
    const Cp932Single* single =
        std::lower_bound(first, last, low, [](const Cp932Single& s, char32_t l) { return s.low < l; });
    if (single != last && single->low == low) {
        return CodeOfSingle(*single);
    }
    return CodeInRuns(kOneWay, character);
}

// The character glibc reads `code` as, when the table writes it so.
std::optional<char32_t> CharacterOf(uint16_t code)
{
    for (const Cp932Run& run : kRuns) {
        if (code >= run.cp932 && code - run.cp932 < run.count) {
            return run.unicode + (code - run.cp932);
        }
    }
    const auto writes = [code](const Cp932Single& s) { return CodeOfSingle(s) == code; };
    const Cp932Single* single = std::find_if(std::begin(kSingles), std::end(kSingles), writes);
    if (single == std::end(kSingles)) {
        return std::nullopt;
    }
    const std::size_t index = static_cast<std::size_t>(single - kSingles);
    const std::size_t block = static_cast<std::size_t>(
        std::upper_bound(std::begin(kBlocks), std::end(kBlocks), index) - kBlocks - 1);
    return static_cast<char32_t>(block << 8 | single->low);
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

std::optional<std::string> TableUtf8ToCp932(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        if (static_cast<unsigned char>(utf8.front()) < 0x80) {
            out += utf8.front();
            utf8.remove_prefix(1);
            continue;
        }
        const auto [code, length] = DecodeNonAscii(utf8);
        const std::optional<uint16_t> cp932 = CodeOf(code);
        if (length == 0 || !cp932) {
            return std::nullopt;
        }
        if (*cp932 > 0xFF) {
            out += static_cast<char>(*cp932 >> 8);
        }
        out += static_cast<char>(*cp932 & 0xFF);
        utf8.remove_prefix(length);
    }
    return out;
}

std::optional<std::string> TableCp932ToUtf8(std::string_view cp932)
{
    std::string out;
    while (!cp932.empty()) {
        const auto lead = static_cast<unsigned char>(cp932.front());
        if (lead < 0x80) {
            out += cp932.front();
            cp932.remove_prefix(1);
            continue;
        }
        std::size_t length = 1;
        std::optional<char32_t> character = CharacterOf(lead);
        if (!character && cp932.size() >= 2) {
            length = 2;
            character = CharacterOf(static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(cp932[1])));
        }
        if (!character) {
            return std::nullopt;
        }
        AppendUtf8(out, *character);
        cp932.remove_prefix(length);
    }
    return out;
}
