/*
 * Converts between UTF-8 and code page 932 by handing the text to IconvConvert, target encoding
 * named first; console and system text come back as plain copies.
 */
#include "platform/encoding.h"

#include "platform/iconv_convert.h"

std::optional<std::string> Utf8ToCp932(std::string_view utf8)
{
    return IconvConvert("CP932", "UTF-8", utf8);
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932)
{
    return IconvConvert("UTF-8", "CP932", cp932);
}

std::string ToConsoleText(std::string_view utf8) { return std::string(utf8); }
std::string SystemTextToUtf8(std::string_view text) { return std::string(text); }
std::string Utf8ToSystemText(std::string_view utf8) { return std::string(utf8); }
