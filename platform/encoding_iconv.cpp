#include "platform/encoding.h"

#include <iconv.h>

#include <cerrno>

namespace {

std::optional<std::string> Convert(const char* to, const char* from, std::string_view text)
{
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string out;
    // Either way a character grows at most threefold: a single-byte katakana
    // of code page 932 takes three bytes in UTF-8.
    out.resize(text.size() * 3 + 4);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

std::optional<std::string> Utf8ToCp932(std::string_view utf8)
{
    return Convert("CP932", "UTF-8", utf8);
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932)
{
    return Convert("UTF-8", "CP932", cp932);
}

std::string ToConsoleText(std::string_view utf8) { return std::string(utf8); }
