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
inline uint64_t EightDigits(uint32_t n)
{
    const uint64_t fours = n / 10000 | uint64_t{n % 10000} << 32;
    const uint64_t hundreds = (fours * 10486 >> 20) & 0x0000007F0000007Fu;
    const uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
    const uint64_t tens = (twos * 103 >> 10) & 0x000F000F000F000Fu;
    return (tens | (twos - tens * 10) << 8) | 0x3030303030303030u;
}

// Stores the word's bytes lowest first, whatever the machine's byte order.
inline void StoreBytes(char* out, uint64_t bytes)
{
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<char>(bytes >> (8 * i));
    }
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
// spaces, clamped to 0..kMaxSpaceRun, then n.
inline char* WriteAligned(char* out, int64_t n, int width)
{
    const int length = DecimalLength(n);
    return line_writer_detail::WriteDecimalOfLength(WriteSpaces(out, width - length), n, length);
}
