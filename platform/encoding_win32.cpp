// Conversions through UTF-16 with the system's own tables, the same ones the
// ANSI calls use.
#include "platform/encoding.h"

#include <windows.h>

#include <climits>

#include "platform/wide_text.h"

namespace {

constexpr UINT kShiftJisCodePage = 932;

}  // namespace

// Measures with a first call, then converts into a string of exactly that size. Empty text returns
// early because MultiByteToWideChar fails on a length of 0, which would read as invalid input.
std::optional<std::wstring> ToWide(UINT codePage, std::string_view text)
{
    if (text.empty()) {
        return std::wstring();
    }
    // The call takes an int length, and a cast that came out as -1 would mean NUL-terminated text.
    if (text.size() > INT_MAX) {
        return std::nullopt;
    }
    const int length = static_cast<int>(text.size());
    // MB_ERR_INVALID_CHARS makes malformed bytes fail the call instead of being replaced or
    // dropped. With an explicit length, no terminator is counted and an embedded NUL converts like
    // any other character.
    const int wideLength = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), wideLength) != wideLength) {
        return std::nullopt;
    }
    return wide;
}

namespace {

// Code page 932 needs its default-character check: a character it lacks would
// otherwise become "?" without a word. UTF-8 takes no such check.
std::optional<std::string> FromWide(UINT codePage, const std::wstring& wide)
{
    if (wide.empty()) {
        return std::string();
    }
    const int wideLength = static_cast<int>(wide.size());
    const bool checkDefault = codePage != CP_UTF8;
    // Without this flag a missing character could turn into a lookalike, and usedDefault would
    // stay FALSE.
    const DWORD flags = checkDefault ? WC_NO_BEST_FIT_CHARS : 0;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = checkDefault ? &usedDefault : nullptr;
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), wideLength, nullptr, 0, nullptr, usedDefaultOut);
    // The measuring call already sets usedDefault, so lossy text is refused before anything is
    // allocated.
    if (length <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    if (WideCharToMultiByte(codePage, flags, wide.data(), wideLength, text.data(), length, nullptr, usedDefaultOut) != length
        || usedDefault) {
        return std::nullopt;
    }
    return text;
}

// UTF-16 is the middle step: あ is E3 81 82 in UTF-8, one wide unit, then 82 A0 in code page 932.
std::optional<std::string> Convert(UINT fromCodePage, UINT toCodePage, std::string_view text)
{
    const std::optional<std::wstring> wide = ToWide(fromCodePage, text);
    if (!wide) {
        return std::nullopt;
    }
    return FromWide(toCodePage, *wide);
}

}  // namespace

std::optional<std::string> Utf8ToCp932(std::string_view utf8)
{
    return Convert(CP_UTF8, kShiftJisCodePage, utf8);
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932)
{
    return Convert(kShiftJisCodePage, CP_UTF8, cp932);
}

std::string ToConsoleText(std::string_view utf8)
{
    // GetConsoleOutputCP gives 0 on failure, as when no console is attached; the ANSI code page
    // then stands in.
    const UINT codePage = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : GetACP();
    return Convert(CP_UTF8, codePage, utf8).value_or(std::string(utf8));
}

std::string SystemTextToUtf8(std::string_view text)
{
    return Convert(GetACP(), CP_UTF8, text).value_or(std::string(text));
}

std::string Utf8ToSystemText(std::string_view utf8)
{
    return Convert(CP_UTF8, GetACP(), utf8).value_or(std::string(utf8));
}
