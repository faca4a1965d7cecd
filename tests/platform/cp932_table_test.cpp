#include "platform/cp932_table.h"

#include <gtest/gtest.h>

#include <string>

#ifdef __GLIBC__
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/iconv_convert.h"
#endif

namespace {

std::string TwoBytes(uint16_t code)
{
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace

TEST(Cp932Table, EveryEntryRoundTrips)
{
    ASSERT_GT(kCp932TableSize, 100u);
    for (std::size_t i = 0; i < kCp932TableSize; ++i) {
        const Cp932Entry entry = kCp932Table[i];
        SCOPED_TRACE(entry.unicode);
        const std::optional<std::string> utf8 = TableCp932ToUtf8(TwoBytes(entry.cp932));
        ASSERT_TRUE(utf8.has_value());
        EXPECT_EQ(TableUtf8ToCp932("a" + *utf8 + "\r\n"), "a" + TwoBytes(entry.cp932) + "\r\n");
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
        "\xE4\xBA\x9C",                    // 亜, which no document holds
    };
    for (const char* text : notUtf8OrMissing) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TableUtf8ToCp932(text), std::nullopt);
    }
    const char* const notInTable[] = {"\x81", "\x88\x9F", "\xB1"};  // cut, 亜, half-width ｱ
    for (const char* bytes : notInTable) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(TableCp932ToUtf8(bytes), std::nullopt);
    }
    EXPECT_EQ(TableUtf8ToCp932(""), "");
}

#ifdef __GLIBC__
// The table is glibc's CP932 for every character it holds and for ASCII.
TEST(Cp932Table, IsGlibcsCodePage932)
{
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) {
        ascii += static_cast<char>(c);
    }
    EXPECT_EQ(TableUtf8ToCp932(ascii), IconvConvert("CP932", "UTF-8", ascii));
    EXPECT_EQ(TableCp932ToUtf8(ascii), ascii);

    for (std::size_t i = 0; i < kCp932TableSize; ++i) {
        const Cp932Entry entry = kCp932Table[i];
        SCOPED_TRACE(entry.unicode);
        const std::optional<std::string> utf8 = IconvConvert("UTF-8", "UTF-16BE", TwoBytes(entry.unicode));
        ASSERT_TRUE(utf8.has_value());
        EXPECT_EQ(IconvConvert("CP932", "UTF-8", *utf8), TwoBytes(entry.cp932));
        EXPECT_EQ(TableCp932ToUtf8(TwoBytes(entry.cp932)), utf8);
    }
}

// Whatever the core's writers put in a document is written in its sources:
// every run of non-ASCII text there, comments included, must encode as
// glibc encodes it.
TEST(Cp932Table, HoldsEveryCharacterOfTheCoreSources)
{
    std::map<std::string, std::string> runs;  // run -> the first file that holds it
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(PELMARO_SOURCE_DIR "/calc")) {
        const std::filesystem::path& path = file.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") {
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::size_t i = 0; i < source.size();) {
            std::size_t end = i;
            while (end < source.size() && static_cast<unsigned char>(source[end]) >= 0x80) {
                ++end;
            }
            if (end > i) {
                runs.emplace(source.substr(i, end - i), path.string());
            }
            i = end + 1;
        }
    }
    ASSERT_GT(runs.size(), 50u);
    for (const auto& [run, file] : runs) {
        SCOPED_TRACE(file + ": " + run);
        const std::optional<std::string> expected = IconvConvert("CP932", "UTF-8", run);
        ASSERT_TRUE(expected.has_value()) << "not code page 932 text";
        EXPECT_EQ(TableUtf8ToCp932(run), expected)
            << "a character the table lacks: run scripts/generate-cp932-table.py";
    }
}
#endif
