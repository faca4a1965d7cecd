// Writing a line in place, a piece at a time, for the schedule's row lines,
// of which a run writes a thousand. Each function writes at out and returns
// the end of what it wrote. Spaces and digits are stored in blocks, so out
// needs kWriteSlack bytes of room beyond the end of the line.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A run of spaces never exceeds this many bytes.
constexpr int kMaxSpaceRun = 29;

constexpr std::size_t kWriteSlack = 32;
static_assert(kWriteSlack >= kMaxSpaceRun);

// A block of spaces from which every run of spaces is taken.
inline constexpr char kSpaceBlock[] = "                                ";
static_assert(sizeof kSpaceBlock - 1 == kWriteSlack);

// The bytes of a literal, without its terminator.
template <std::size_t N>
char* WriteText(char* out, const char (&text)[N])
{
    std::memcpy(out, text, N - 1);
    return out + (N - 1);
}

// The length of a run of count spaces: count clamped to 0..kMaxSpaceRun.
inline int SpaceRunLength(int count)
{
    return count <= 0 ? 0 : count < kMaxSpaceRun ? count : kMaxSpaceRun;
}

// A run of count spaces.
inline char* WriteSpaces(char* out, int count)
{
    std::memcpy(out, kSpaceBlock, kWriteSlack);
    return out + SpaceRunLength(count);
}

namespace line_writer_detail {

// The magnitude as unsigned, so that the lowest int64 has one too.
inline uint64_t Magnitude(int64_t n)
{
    return n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
}

inline int CountDigits(uint64_t magnitude)
{
    // Row figures are below 10^10; larger ones take the loop.
    if (magnitude < 100000) {
        return magnitude < 100 ? (magnitude < 10 ? 1 : 2)
                               : magnitude < 1000 ? 3 : magnitude < 10000 ? 4 : 5;
    }
    if (magnitude < 10000000000) {
        return magnitude < 10000000 ? (magnitude < 1000000 ? 6 : 7)
                                    : magnitude < 100000000 ? 8 : magnitude < 1000000000 ? 9 : 10;
    }
    int digits = 10;
    for (magnitude /= 10000000000; magnitude > 0; magnitude /= 10) {
        ++digits;
    }
    return digits;
}

// The eight decimal digits of n < 10^8, leading zeros included, as the
// bytes of a word whose lowest byte holds the first digit. Each step splits
// every lane of the word into two lanes of half the width: into groups of
// four digits (32-bit lanes), of two (16-bit lanes), then single digits
// (bytes). Multiplying by 10486 / 2^20 and by 103 / 2^10 divides exactly by
// 100 below 10^4 and by 10 below 100, and no lane's product reaches the next
// lane.
inline uint64_t DigitValues(uint32_t n)
{
    const uint64_t fours = n / 10000 | uint64_t{n % 10000} << 32;
    const uint64_t hundreds = (fours * 10486 >> 20) & 0x0000007F0000007Fu;
    const uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
    const uint64_t tens = (twos * 103 >> 10) & 0x000F000F000F000Fu;
    return tens | (twos - tens * 10) << 8;
}

constexpr uint64_t kZeros = 0x3030303030303030u;

inline uint64_t EightDigits(uint32_t n) { return DigitValues(n) | kZeros; }

// Stores the word's bytes lowest first, whatever the machine's byte order.
inline void StoreBytes(char* out, uint64_t bytes)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<char>(bytes >> (8 * i));
    }
#else
    std::memcpy(out, &bytes, sizeof bytes);
#endif
}

// Writes n, which takes length characters, and returns its end. Numbers
// within 32 bits, which every row figure is, are written eight digits at a
// time, each store of eight bytes followed by the next piece or by slack.
inline char* WriteDecimalOfLength(char* out, int64_t n, int length)
{
    char* const end = out + length;
    const uint64_t magnitude = Magnitude(n);
    if (magnitude > UINT32_MAX) {
        std::to_chars(out, end, n);
        return end;
    }
    if (n < 0) {
        *out++ = '-';
        --length;
    }
    auto low = static_cast<uint32_t>(magnitude);
    if (length == 1) {  // single-digit months, mostly
        *out = static_cast<char>('0' + low);
        return end;
    }
    if (length > 8) {
        const uint32_t high = low / 100000000;  // one or two digits
        low %= 100000000;
        if (high >= 10) {
            *out++ = static_cast<char>('0' + high / 10);
        }
        *out++ = static_cast<char>('0' + high % 10);
        length = 8;
    }
    StoreBytes(out, EightDigits(low) >> (8 * (8 - length)));
    return end;
}

// The last width digits of the digit values, as a field of width bytes
// whose leading zeros are spaces; its last digit stays even when zero.
inline uint64_t BlankedField(uint64_t values, int width)
{
    // The top bit of each byte whose digit is not zero (no digit carries),
    // and of the last digit's.
    const uint64_t nonzero =
        ((values + 0x7F7F7F7F7F7F7F7Fu) & 0x8080808080808080u) | 0x8000000000000000u;
    const uint64_t firstNonzero = nonzero & (0 - nonzero);
    const uint64_t leading = (firstNonzero >> 7) - 1;
    return ((values | kZeros) - (leading & 0x1010101010101010u)) >> (8 * (8 - width));  // '0' - ' '
}

// n right-aligned in a field of 1 to 10 bytes that holds it, without counting
// its digits first: the leading zeros of its digits become the pad. A field
// wider than eight bytes writes its first one or two bytes, then eight.
inline char* WriteField(char* out, uint32_t n, int width)
{
    if (width > 8) {
        const uint32_t high = n / 100000000;
        n %= 100000000;
        if (high > 0) {
            StoreBytes(out, BlankedField(DigitValues(high), width - 8));
            out += width - 8;
            StoreBytes(out, EightDigits(n));
            return out + 8;
        }
        StoreBytes(out, 0x2020);  // "  "
        out += width - 8;
        width = 8;
    }
    StoreBytes(out, BlankedField(DigitValues(n), width));
    return out + width;
}

// The numbers WriteField writes in a field of each width: below 10^width,
// within 32 bits.
inline constexpr uint64_t kFieldLimits[] = {
    0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, uint64_t{1} << 32};

}  // namespace line_writer_detail

// Number of characters of n printed in decimal, a minus sign included.
inline int DecimalLength(int64_t n)
{
    return line_writer_detail::CountDigits(line_writer_detail::Magnitude(n)) + (n < 0 ? 1 : 0);
}

// n in decimal: at most 20 bytes, with stores up to 8 bytes beyond them.
inline char* WriteDecimal(char* out, int64_t n)
{
    return line_writer_detail::WriteDecimalOfLength(out, n, DecimalLength(n));
}

// n right-aligned in a field of width bytes: width - DecimalLength(n)
// spaces, clamped to 0..kMaxSpaceRun, then n, its digits counted first.
char* WriteCountedAligned(char* out, int64_t n, int width);

// A column of figures, each right-aligned to the column's width as
// WriteCountedAligned aligns it (zero: each figure bare). A figure that
// fills the column, as a sound row's do, is written without counting its
// digits. The column keeps the text of its last figure, which the next row
// mostly repeats: the instalment, or the share, is the same from row to row.
class FigureColumn {
public:
    explicit FigureColumn(int width)
        : width_(width), fills_(width > 0 && width <= 10 ? line_writer_detail::kFieldLimits[width] : 0)
    {
        Take(0);
    }

    // Writes the figure at out, which has kWriteSlack bytes of room beyond
    // it, and returns its end.
    char* Write(char* out, int64_t figure)
    {
        if (figure != last_) {
            Take(figure);
        }
        std::memcpy(out, text_, kShortField);
        if (length_ > kShortField) {
            std::memcpy(out + kShortField, text_ + kShortField, length_ - kShortField);
        }
        return out + length_;
    }

private:
    static constexpr std::size_t kShortField = 16;
    static_assert(kShortField <= kWriteSlack);

    void Take(int64_t figure)
    {
        last_ = figure;
        char* const end =
            static_cast<uint64_t>(figure) < fills_
                ? line_writer_detail::WriteField(text_, static_cast<uint32_t>(figure), width_)
                : WriteCountedAligned(text_, figure, width_);
        length_ = static_cast<std::size_t>(end - text_);
    }

    int width_;
    uint64_t fills_;  // the figures below it fill the column
    int64_t last_ = 0;
    std::size_t length_ = 0;
    char text_[kMaxSpaceRun + 20 + kWriteSlack] = {};
};
