#include "platform/iconv_convert.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

bool Opens(const char* to, const char* from)
{
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    iconv_close(converter);
    return true;
}

}  // namespace

TEST(IconvConvert, ConvertsExactly)
{
    EXPECT_EQ(IconvConvert("UTF-16BE", "UTF-8", "a\xE3\x81\x82"), std::string("\0a\x30\x42", 4));
    EXPECT_EQ(IconvConvert("UTF-8", "UTF-8", ""), "");
    EXPECT_EQ(IconvConvert("UTF-16BE", "UTF-8", "\xE3\x81"), std::nullopt);  // cut short
    EXPECT_EQ(IconvConvert("UTF-16BE", "UTF-8", "\xFF"), std::nullopt);
    EXPECT_EQ(IconvConvert("NO-SUCH-ENCODING", "UTF-8", "a"), std::nullopt);
}

// Where a C library substitutes a character it cannot convert and only
// counts it, the conversion has failed.
TEST(IconvConvert, ASubstitutedCharacterIsAFailure)
{
#ifdef __GLIBC__
    // glibc substitutes when asked to transliterate.
    const char* const to = "ASCII//TRANSLIT";
    const char* const texts[] = {"caf\xC3\xA9"};
#else
    // musl's Shift-JIS has no ～ － ￠ ￢ ∥ and writes "*" for each.
    const char* const to = "SHIFT_JIS";
    const char* const texts[] = {"\xEF\xBD\x9E", "\xEF\xBC\x8D", "\xEF\xBF\xA0", "\xEF\xBF\xA2",
                                 "\xE2\x88\xA5", "1\xEF\xBD\x9E\x32"};  // the last: 1～2
#endif
    ASSERT_TRUE(Opens(to, "UTF-8"));
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IconvConvert(to, "UTF-8", text), std::nullopt);
    }
}
