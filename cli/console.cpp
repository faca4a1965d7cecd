#include "cli/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>  // strerror

#include "platform/encoding.h"  // ToConsoleText

#ifdef _WIN32
#include <fcntl.h>  // _O_BINARY
#include <io.h>     // _setmode

#include "cli/console_win32.h"
#endif

namespace {

std::optional<std::string> WriteAndClose(std::string_view bytes)
{
    if (bytes.empty()) {
        return std::nullopt;
    }
    int error = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        error = errno;
    }
    // Closing reports what a file system only finds out late, and a
    // descriptor that was closed from the start.
    if (std::fclose(stdout) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? std::nullopt : std::optional<std::string>(std::strerror(error));
}

}  // namespace

std::optional<std::string> WriteStdoutText(std::string_view text)
{
#ifdef _WIN32
    if (!text.empty() && IsConsole(stdout)) {
        std::optional<std::string> failure = WriteToConsole(stdout, text);
        std::fclose(stdout);
        return failure;
    }
#endif
    return WriteAndClose(ToConsoleText(text));
}

void WriteStderrText(std::string_view text)
{
#ifdef _WIN32
    // A console that takes no text would take no bytes either.
    if (IsConsole(stderr)) {
        WriteToConsole(stderr, text);
        return;
    }
#endif
    const std::string shown = ToConsoleText(text);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
}

std::optional<std::string> WriteStdoutBytes(std::string_view bytes)
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return WriteAndClose(bytes);
}
