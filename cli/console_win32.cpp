#include "cli/console_win32.h"

#include <windows.h>

#include <io.h>  // _get_osfhandle

#include <algorithm>

#include "platform/wide_text.h"

namespace {

HANDLE HandleOf(std::FILE* stream)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// What the console takes in one call is bounded on older Windows.
constexpr DWORD kChunk = 8192;

}  // namespace

bool IsConsole(std::FILE* stream)
{
    DWORD mode = 0;
    return GetConsoleMode(HandleOf(stream), &mode) != FALSE;
}

std::optional<std::string> WriteToConsole(std::FILE* stream, std::string_view utf8)
{
    const HANDLE console = HandleOf(stream);
    // Every text of the program is UTF-8, quoted names and arguments
    // included (they are made printable first).
    const std::optional<std::wstring> converted = ToWide(CP_UTF8, utf8);
    if (!converted) {
        return std::string("the text is not UTF-8");
    }
    const std::wstring& wide = *converted;
    std::size_t done = 0;
    while (done < wide.size()) {
        DWORD count = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, kChunk));
        // A chunk does not end between the two halves of a surrogate pair.
        if (done + count < wide.size() && IS_HIGH_SURROGATE(wide[done + count - 1])) {
            --count;
        }
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, count, &written, nullptr) || written == 0) {
            return "error " + std::to_string(GetLastError());
        }
        done += written;
    }
    return std::nullopt;
}
