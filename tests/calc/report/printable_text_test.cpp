/*
 * Checks that control characters and bytes that are not valid UTF-8 are shown as \x and two
 * lowercase hex digits, while other text passes unchanged.
 */
#include "calc/report/printable_text.h"

#include <gtest/gtest.h>

TEST(PrintableText, EscapesControlCharactersAndBrokenUtf8Only)
{
    const struct {
        // A std::string with an explicit length can hold the NUL in the middle of "a\0b".
        std::string text;
        const char* shown;
    } cases[] = {
        {"3000", "3000"},
        {"借入額 ３０００", "借入額 ３０００"},
        {"a\nb", "a\\x0ab"},
        {"\r\t\x1b[31m", "\\x0d\\x09\\x1b[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f", "\\x7f"},
        {"\xc2\x85", "\\xc2\\x85"},          // NEL, a C1 control
        {"caf\xe9", "caf\\xe9"},                // Latin-1
        {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"\xe5\x80", "\\xe5\\x80"},          // cut short
        {"\\x0a", "\\x0a"},                    // already printable: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(PrintableText(c.text), c.shown);
        // Escapes consist of printable ASCII, so a second pass must change nothing.
        EXPECT_EQ(PrintableText(PrintableText(c.text)), c.shown);
    }
}
