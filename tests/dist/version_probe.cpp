// What a user sees of a program's version:
//   version_probe PELMARO.EXE
//   version_probe --resource PELMARO-CLI.EXE   (the version resource only)
// Prints, in UTF-8, the version resource's file and product versions, then
// starts the program from its own folder, opens its About box with the main
// window's button, prints the box's text and quits the program with 終了:
//   FileVersion 2.00
//   ProductVersion 2.00
//   FixedFileVersion 2.0.0.0
//   About ペルマロ Ver2.00  (C) ペルマロ開発チーム
//   ExitCode 0
// Every wait is bounded; a window that does not come ends the probe with
// status 1 and the program with it.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "res/resource.h"

namespace {

constexpr DWORD kWaitMilliseconds = 20000;

void PrintLine(const std::wstring& line)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    std::printf("%s\n", utf8.c_str());
}

bool PrintVersionResource(const char* path)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoA(path, 0, size, block.data())) {
        std::fprintf(stderr, "version_probe: no version resource in %s\n", path);
        return false;
    }
    for (const wchar_t* name : {L"FileVersion", L"ProductVersion"}) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
        wchar_t* text = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &length)) {
            std::fprintf(stderr, "version_probe: no %ls in the version resource\n", name);
            return false;
        }
        PrintLine(std::wstring(name) + L" " + text);
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
        return false;
    }
    std::printf("FixedFileVersion %lu.%lu.%lu.%lu\n", fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF,
                fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF);
    return true;
}

struct WindowQuery {
    DWORD processId;
    const wchar_t* className;
    const wchar_t* title;  // or nullptr for any
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    auto& query = *reinterpret_cast<WindowQuery*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[64] = L"";
    wchar_t title[64] = L"";
    GetClassNameW(window, className, 64);
    GetWindowTextW(window, title, 64);
    if (processId == query.processId && IsWindowVisible(window) && lstrcmpW(className, query.className) == 0
        && (query.title == nullptr || lstrcmpW(title, query.title) == 0)) {
        query.found = window;
        return FALSE;
    }
    return TRUE;
}

// The process's visible top-level window of that class and title.
HWND WaitForWindow(DWORD processId, const wchar_t* className, const wchar_t* title)
{
    for (DWORD waited = 0; waited < kWaitMilliseconds; waited += 50) {
        WindowQuery query = {processId, className, title, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
        if (query.found) {
            return query.found;
        }
        Sleep(50);
    }
    std::fprintf(stderr, "version_probe: no window of class %ls within %lu ms\n", className, kWaitMilliseconds);
    return nullptr;
}

bool PrintAboutBox(const char* path)
{
    // The program starts in its own folder, as a double click starts it.
    std::string folder = path;
    folder.erase(folder.find_last_of('\\') + 1);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "version_probe: cannot start %s (error %lu)\n", path, GetLastError());
        return false;
    }
    bool done = false;
    if (const HWND main = WaitForWindow(process.dwProcessId, L"pelmaro", nullptr)) {
        PostMessageW(main, WM_COMMAND, IDC_ABOUT, 0);
        if (const HWND box = WaitForWindow(process.dwProcessId, L"#32770", L"バージョン情報")) {
            wchar_t text[256] = L"";
            GetDlgItemTextW(box, 0xFFFF, text, 256);  // a message box's text
            PrintLine(std::wstring(L"About ") + text);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            PostMessageW(main, WM_COMMAND, IDC_QUIT, 0);
            DWORD exitCode = 0;
            done = WaitForSingleObject(process.hProcess, kWaitMilliseconds) == WAIT_OBJECT_0
                   && GetExitCodeProcess(process.hProcess, &exitCode);
            if (done) {
                std::printf("ExitCode %lu\n", exitCode);
            } else {
                std::fprintf(stderr, "version_probe: the program did not end on 終了\n");
            }
        }
    }
    if (!done) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return done;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--resource") {
        return PrintVersionResource(argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: version_probe [--resource] EXE\n");
        return 2;
    }
    return PrintVersionResource(argv[1]) && PrintAboutBox(argv[1]) ? 0 : 1;
}
