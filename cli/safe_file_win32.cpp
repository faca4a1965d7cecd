// Safe file replacement with Win32 calls. Paths are in the ANSI code page, as
// the program's arguments arrive.
#include "cli/safe_file.h"

#include <windows.h>

#include <algorithm>  // std::remove
#include <cstdio>     // snprintf
#include <random>
#include <vector>

#include "cli/safe_file_steps.h"
#include "platform/encoding.h"

namespace {

FailureReason Reason(DWORD error)
{
    char* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = FormatMessageA(flags, nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 ? std::string(text, length) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
        reason.pop_back();
    }
    return SystemTextToUtf8(reason);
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

// The new files not yet moved into place, which Ctrl+C, Ctrl+Break and
// closing the console remove before the program ends. The handler runs on a
// thread of its own; the lock keeps the list whole while it reads it.
CRITICAL_SECTION s_temporariesLock;
std::vector<std::string> s_temporaries;

BOOL WINAPI RemoveTemporariesAndEnd(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    // The lock is never released: the process ends holding it, so no new
    // file can be made or moved after the old ones are gone.
    EnterCriticalSection(&s_temporariesLock);
    for (const std::string& temporary : s_temporaries) {
        DeleteFileA(temporary.c_str());
    }
    ExitProcess(STATUS_CONTROL_C_EXIT);  // as the usual handler ends it
}

// Holds the list's lock for its lifetime; the first use installs the handler.
class TemporariesLocked {
public:
    TemporariesLocked()
    {
        static const bool installed = [] {
            InitializeCriticalSection(&s_temporariesLock);
            return SetConsoleCtrlHandler(RemoveTemporariesAndEnd, TRUE) != 0;
        }();
        (void)installed;
        EnterCriticalSection(&s_temporariesLock);
    }
    ~TemporariesLocked() { LeaveCriticalSection(&s_temporariesLock); }
    TemporariesLocked(const TemporariesLocked&) = delete;
    TemporariesLocked& operator=(const TemporariesLocked&) = delete;
};

void ForgetTemporary(const std::string& temporary)
{
    s_temporaries.erase(std::remove(s_temporaries.begin(), s_temporaries.end(), temporary),
                        s_temporaries.end());
}

// A new file with an unpredictable name beside the target, on the list of
// temporaries.
HANDLE CreateTemporary(const std::string& path, std::string& temporary)
{
    const TemporariesLocked locked;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".pelmaro-cli-%08x%08x", random(), random());
        temporary = FolderPrefix(path) + name;
        const HANDLE file =
            CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            s_temporaries.push_back(temporary);
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// A file's identity: its volume's serial number and its index there. "-" is
// standard output; a console or a pipe has no identity.
bool IdentityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& identity)
{
    if (path == "-") {
        return GetFileInformationByHandle(GetStdHandle(STD_OUTPUT_HANDLE), &identity) != 0;
    }
    // No access asked and every sharing allowed: a file in use is still found.
    const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool found = GetFileInformationByHandle(file, &identity) != 0;
    CloseHandle(file);
    return found;
}

bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& first, const BY_HANDLE_FILE_INFORMATION& second)
{
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

std::string Folder(const std::string& path)
{
    const std::string prefix = FolderPrefix(path);
    return prefix.empty() ? "." : prefix;
}

}  // namespace

std::variant<StagedFile, InPlaceFile, FailureReason> StageFile(const std::string& path, std::string_view bytes)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return Reason(ERROR_ACCESS_DENIED);
    }
    // A device (CON, NUL, a port) or a pipe is written in place.
    const HANDLE existing = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        const bool disk = GetFileType(existing) == FILE_TYPE_DISK;
        CloseHandle(existing);
        if (!disk) {
            return InPlaceFile{};
        }
    }
    StagedFile staged{"", path};
    const HANDLE file = CreateTemporary(path, staged.temporary);
    if (file == INVALID_HANDLE_VALUE) {
        return Reason(GetLastError());
    }
    if (const DWORD error = WriteAndClose(file, bytes, true)) {
        DiscardStaged(staged);
        return Reason(error);
    }
    return staged;
}

std::optional<FailureReason> WriteInPlace(const std::string& path, std::string_view bytes)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return Reason(GetLastError());
    }
    const DWORD error = WriteAndClose(file, bytes, false);
    return error == 0 ? std::nullopt : std::optional<FailureReason>(Reason(error));
}

std::optional<FailureReason> MoveIntoPlace(const StagedFile& staged)
{
    const TemporariesLocked locked;
    if (!MoveFileExA(staged.temporary.c_str(), staged.target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return Reason(GetLastError());
    }
    ForgetTemporary(staged.temporary);
    return std::nullopt;
}

void DiscardStaged(const StagedFile& staged)
{
    const TemporariesLocked locked;
    DeleteFileA(staged.temporary.c_str());
    ForgetTemporary(staged.temporary);
}

bool StandardOutputIsFile()
{
    return GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_DISK;
}

std::string ShownPath(const std::string& path)
{
    return SystemTextToUtf8(path);
}

bool SameFile(const std::string& first, const std::string& second)
{
    if (first == second) {
        return true;
    }
    BY_HANDLE_FILE_INFORMATION firstIdentity = {};
    BY_HANDLE_FILE_INFORMATION secondIdentity = {};
    const bool firstExists = IdentityOf(first, firstIdentity);
    const bool secondExists = IdentityOf(second, secondIdentity);
    if (firstExists || secondExists) {
        return firstExists && secondExists && SameIdentity(firstIdentity, secondIdentity);
    }
    if (first == "-" || second == "-") {
        return false;
    }
    // Neither exists yet: the same name, in any case, in the same folder.
    const std::string firstName = first.substr(FolderPrefix(first).size());
    const std::string secondName = second.substr(FolderPrefix(second).size());
    return lstrcmpiA(firstName.c_str(), secondName.c_str()) == 0 && IdentityOf(Folder(first), firstIdentity) &&
           IdentityOf(Folder(second), secondIdentity) && SameIdentity(firstIdentity, secondIdentity);
}
