// What a person sees of a program in a console window:
//   console_probe [--code-page N] PROGRAM.EXE [ARGS...]
// Opens a console (in code page N, as chcp N sets it), runs the program in
// it, and once the program has ended prints the console's lines as they show
// on the screen (UTF-8, trailing blanks cut) up to the cursor, then
// "ExitCode N". The probe and the program share the one console.
#include <windows.h>

#include <cstdio>
#include <cwchar>  // wcstoul
#include <string>

namespace {

constexpr DWORD kWaitMilliseconds = 20000;

void PrintLine(HANDLE out, const std::wstring& line)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(), size, nullptr, nullptr);
    utf8 += '\n';
    DWORD written = 0;
    WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// The command line of the program and its arguments, each quoted.
std::wstring CommandLine(int argc, wchar_t** argv)
{
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        line += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    }
    return line;
}

bool PrintScreen(HANDLE out)
{
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info)) {
        std::fprintf(stderr, "console_probe: cannot read the console (error %lu)\n", GetLastError());
        return false;
    }
    const SHORT width = info.dwSize.X;
    // The cursor's line counts once something is written on it.
    const SHORT rows = static_cast<SHORT>(info.dwCursorPosition.Y + (info.dwCursorPosition.X > 0 ? 1 : 0));
    for (SHORT row = 0; row < rows; ++row) {
        std::wstring line(static_cast<std::size_t>(width), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(width), COORD{0, row}, &read);
        line.resize(read);
        line.erase(line.find_last_not_of(L' ') + 1);
        PrintLine(out, line);
    }
    CloseHandle(screen);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    UINT codePage = 0;
    if (argc >= 3 && std::wstring(argv[1]) == L"--code-page") {
        codePage = static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10));
        argc -= 2;
        argv += 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: console_probe [--code-page N] PROGRAM.EXE [ARGS...]\n");
        return 2;
    }
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    std::wstring commandLine = CommandLine(argc, argv);
    // The probe opens a console and the program runs in it, as from a
    // console window, with the console as its standard output and error.
    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "console_probe: cannot open a console (error %lu)\n", GetLastError());
        return 1;
    }
    if (codePage != 0 && !SetConsoleOutputCP(codePage)) {
        std::fprintf(stderr, "console_probe: cannot set code page %u (error %lu)\n", codePage, GetLastError());
        return 1;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "console_probe: cannot start the program (error %lu)\n", GetLastError());
        return 1;
    }
    bool done = true;
    DWORD exitCode = 1;
    if (WaitForSingleObject(process.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "console_probe: the program did not end within %lu ms\n", kWaitMilliseconds);
        TerminateProcess(process.hProcess, 1);
        done = false;
    }
    GetExitCodeProcess(process.hProcess, &exitCode);
    done = done && PrintScreen(out);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (done) {
        PrintLine(out, L"ExitCode " + std::to_wstring(exitCode));
    }
    return done ? 0 : 1;
}
