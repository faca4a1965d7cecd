#include "platform/cp932_table.h"

#include <gtest/gtest.h>

#include <string>

#ifdef __GLIBC__
#include "platform/iconv_convert.h"
#endif

namespace {

// The UTF-8 form of a code point of the basic plane beyond ASCII.
std::string Utf8(char32_t code)
{
    if (code < 0x800) {
        return {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    }
    return {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

TEST(Cp932Table, WritesEachKindOfCharacter)
{
    struct Case {
        const char* utf8;
        const char* cp932;
        bool readBack;  // false where the code reads as another character
    };
    const Case cases[] = {
        {"\xE4\xBA\x9C", "\x88\x9F", true},      // 亜, the first kanji
        {"\xE7\x86\x99", "\xEA\xA4", true},      // 熙, the last of the second level
        {"\xE9\xAB\x99", "\xFB\xFC", true},      // 髙, an extension kanji
        {"\xE2\x91\xA0", "\x87\x40", true},      // ①
        {"\xE2\x85\xB0", "\xFA\x40", true},      // ⅰ
        {"\xD0\x90", "\x84\x40", true},          // Cyrillic А
        {"\xEF\xBD\xB1", "\xB1", true},          // half-width ｱ, one byte
        {"\xEF\xBE\x9F", "\xDF", true},          // ﾟ, the last one-byte code
        {"\xEE\x80\x80", "\xF0\x40", true},      // the first private character
        {"\xEE\x9D\x97", "\xF9\xFC", true},      // the last
        {"\xEF\xBC\x8D", "\x81\x7C", true},      // full-width －
        {"\xE2\x88\x92", "\x81\x7C", false},     // minus sign −, read as －
        {"\xE3\x80\x9C", "\x81\x60", false},     // wave dash 〜, read as ～
        {"\xC2\xA2", "\x81\x91", false},         // ¢, read as ￠
        {"\xC2\xA5", "\x5C", false},             // ¥, read as a backslash
        {"\xE2\x80\xBE", "\x7E", false},         // overline ‾, read as a tilde
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(TableUtf8ToCp932(std::string("a") + c.utf8 + "\r\n"), std::string("a") + c.cp932 + "\r\n");
        const std::optional<std::string> read = TableCp932ToUtf8(c.cp932);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read == c.utf8, c.readBack);
        EXPECT_EQ(TableUtf8ToCp932(*read), c.cp932);
    }
}

TEST(Cp932Table, RefusesWhatItCannotConvertExactly)
{
    const char* const notUtf8OrMissing[] = {
        "\x80", "\xC3", "a\xE3\x81",       // a stray or cut continuation
        "\xC0\xA0", "\xE0\x80\xA0",        // overlong forms of a space
        "\xED\xA0\x80",                    // a surrogate
        "\xF0\x9F\x98\x80",                // beyond the basic plane
        "\xE2\x98\x83",                    // ☃, which code page 932 lacks
        "\xE2\x82\xAC",                    // €
        "\xC2\xA0",                        // a no-break space
        "\xE3\x82\x94",                    // ゔ
        "\xE4\xBA\x9C\xE2\x82\xAC",        // 亜€: one missing character refuses the text
    };
    for (const char* text : notUtf8OrMissing) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TableUtf8ToCp932(text), std::nullopt);
    }
    const char* const notWritten[] = {
        "\x81", "\x88",                    // a cut code
        "\x80", "\xA0", "\xFD",            // no one-byte code
        "\x81\x7F", "\x85\x40",            // no character
        "\x87\x90", "\xED\x40",            // ≒ and 纊, which are written with other codes
    };
    for (const char* bytes : notWritten) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(TableCp932ToUtf8(bytes), std::nullopt);
    }
    EXPECT_EQ(TableUtf8ToCp932(""), "");
}

// Whatever the table writes it reads as a character written the same way.
TEST(Cp932Table, ReadsWhatItWrites)
{
    std::size_t written = 0;
    for (char32_t code = 0x80; code <= 0xFFFF; ++code) {
        if (IsSurrogate(code)) {
            continue;
        }
        SCOPED_TRACE(code);
        const std::optional<std::string> cp932 = TableUtf8ToCp932(Utf8(code));
        if (!cp932) {
            continue;
        }
        ++written;
        const std::optional<std::string> read = TableCp932ToUtf8("a" + *cp932 + "\r\n");
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(TableUtf8ToCp932(*read), "a" + *cp932 + "\r\n");
    }
    EXPECT_GT(written, 9000u);  // a sanity floor: glibc's count is checked below
}

#ifdef __GLIBC__
// The table is glibc's CP932: ASCII, and every other character of the basic
// plane, written or refused as glibc writes or refuses it.
TEST(Cp932Table, WritesAsGlibc)
{
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) {
        ascii += static_cast<char>(c);
    }
    EXPECT_EQ(TableUtf8ToCp932(ascii), IconvConvert("CP932", "UTF-8", ascii));
    EXPECT_EQ(TableCp932ToUtf8(ascii), ascii);

    for (char32_t code = 0x80; code <= 0xFFFF; ++code) {
        if (!IsSurrogate(code)) {
            SCOPED_TRACE(code);
            EXPECT_EQ(TableUtf8ToCp932(Utf8(code)), IconvConvert("CP932", "UTF-8", Utf8(code)));
        }
    }
}

// Every code of one or two bytes that is not ASCII reads as glibc reads it
// when the table writes that character so, and is refused otherwise.
TEST(Cp932Table, ReadsAsGlibc)
{
    std::size_t read = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = -1; trail <= 0xFF; ++trail) {
            std::string bytes(1, static_cast<char>(lead));
            if (trail >= 0) {
                bytes += static_cast<char>(trail);
            }
            SCOPED_TRACE(testing::Message() << std::hex << lead << " " << trail);
            const std::optional<std::string> glibc = IconvConvert("UTF-8", "CP932", bytes);
            const bool written = glibc && TableUtf8ToCp932(*glibc) == bytes;
            EXPECT_EQ(TableCp932ToUtf8(bytes), written ? glibc : std::nullopt);
            read += written;
        }
    }
    EXPECT_GT(read, 9000u);
}
#endif
