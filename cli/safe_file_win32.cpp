// Safe file replacement with Win32 calls. Paths are in the ANSI code page, as
// the program's arguments arrive.
#include "cli/safe_file.h"

#include <windows.h>

#include <cstdio>  // snprintf
#include <random>

#include "cli/printable_text.h"
#include "platform/encoding.h"

namespace {

std::string FromAnsi(const std::string& text)
{
    return Cp932ToUtf8(text).value_or(text);
}

std::string Failure(const std::string& path, DWORD error)
{
    char* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = FormatMessageA(flags, nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 ? std::string(text, length) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
        reason.pop_back();
    }
    return "cannot write '" + PrintableText(FromAnsi(path)) + "': " + FromAnsi(reason);
}

// "a\b\" for "a\b\c.txt", "" for "c.txt".
std::string FolderPrefix(const std::string& path)
{
    return path.substr(0, path.find_last_of("\\/") + 1);
}

// Writes everything and closes the handle; returns 0 or the first failure.
DWORD WriteAndClose(HANDLE file, std::string_view bytes, bool flush)
{
    DWORD error = 0;
    while (error == 0 && !bytes.empty()) {
        DWORD count = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr)) {
            error = GetLastError();
        } else if (count == 0) {
            error = ERROR_WRITE_FAULT;  // a device that takes nothing would loop for ever
        }
        bytes.remove_prefix(count);
    }
    if (error == 0 && flush && !FlushFileBuffers(file)) {
        error = GetLastError();
    }
    if (!CloseHandle(file) && error == 0) {
        error = GetLastError();
    }
    return error;
}

// A new file with an unpredictable name beside the target.
HANDLE CreateTemporary(const std::string& path, std::string& temporary)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".pelmaro-cli-%08x%08x", random(), random());
        temporary = FolderPrefix(path) + name;
        const HANDLE file =
            CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

std::optional<std::string> WriteFileSafely(const std::string& path, std::string_view bytes)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return Failure(path, ERROR_ACCESS_DENIED);
    }
    // A device (CON, NUL, a port) or a pipe is written in place.
    const HANDLE existing = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        if (GetFileType(existing) != FILE_TYPE_DISK) {
            const DWORD error = WriteAndClose(existing, bytes, false);
            return error == 0 ? std::nullopt : std::optional<std::string>(Failure(path, error));
        }
        CloseHandle(existing);
    }

    std::string temporary;
    const HANDLE file = CreateTemporary(path, temporary);
    if (file == INVALID_HANDLE_VALUE) {
        return Failure(path, GetLastError());
    }
    DWORD error = WriteAndClose(file, bytes, true);
    if (error == 0 && !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error != 0) {
        DeleteFileA(temporary.c_str());
        return Failure(path, error);
    }
    return std::nullopt;
}
