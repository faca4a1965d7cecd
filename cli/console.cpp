#include "cli/console.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>  // _O_BINARY
#include <io.h>     // _setmode

std::string ToConsoleText(std::string_view utf8)
{
    const int size = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), wideLength);
    const UINT codePage = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : GetACP();
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), wideLength, text.data(), length, nullptr,
                        nullptr);
    return text;
}

bool WriteStdoutBytes(std::string_view bytes)
{
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written;
}

#else

std::string ToConsoleText(std::string_view utf8) { return std::string(utf8); }

bool WriteStdoutBytes(std::string_view bytes)
{
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written;
}

#endif
