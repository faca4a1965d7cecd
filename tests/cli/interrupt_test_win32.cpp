// pelmaro-cli.exe interrupted by Ctrl+C while a new file waits
// to be moved into place: the program ends as a console program ends on
// that key and leaves no new file behind. It is kept waiting by a named
// pipe that nobody reads.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kPipe[] = "\\\\.\\pipe\\pelmaro-cli-interrupt-test";

// The program's path as Wine shows a Unix path: on drive Z:.
std::string WindowsPath(std::string path)
{
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return "Z:" + path;
}

std::string NewFolder()
{
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    const std::string folder =
        std::string(base) + "pelmaro-interrupt-" + std::to_string(GetCurrentProcessId()) + "-" +
        std::to_string(GetTickCount());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}

bool Exists(const std::string& pattern)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

// Wine delivers Ctrl+C to a console's processes, but neither Ctrl+Break
// nor the closing of a console, which the program handles the same way.
TEST(CliInterrupt, CtrlCLeavesNoNewFileBehind)
{
    const std::string folder = NewFolder();
    // An instance for each time the program opens the pipe (to compare
    // it with the other outputs, to see what it is, to write it), each
    // with room for a single byte, so that the write waits.
    HANDLE pipes[8];
    for (HANDLE& pipe : pipes) {
        pipe = CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                PIPE_UNLIMITED_INSTANCES, 1, 1, 0, nullptr);
        ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    }
    std::string command = "\"" + WindowsPath(PELMARO_CLI) +
                          "\" equal-payment --amount 1000 --year 2004 --month 4 --rate 3"
                          " --count 1000 --export e.txt --chart " + kPipe;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE,
                               CREATE_NEW_CONSOLE, nullptr, folder.c_str(), &startup, &process));
    const std::string temporaries = folder + ".pelmaro-cli-*";
    for (int tries = 0; tries < 200 && !Exists(temporaries); ++tries) {
        Sleep(25);
    }
    const bool staged = Exists(temporaries);
    EXPECT_TRUE(staged) << "the export is staged while the chart waits";
    DWORD waited = WAIT_TIMEOUT;
    if (staged) {
        Sleep(100);  // into the write to the pipe
        // The key goes to the program's console; this process ignores it.
        FreeConsole();
        EXPECT_TRUE(AttachConsole(process.dwProcessId));
        SetConsoleCtrlHandler(nullptr, TRUE);
        EXPECT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
        waited = WaitForSingleObject(process.hProcess, 10000);
        FreeConsole();
        SetConsoleCtrlHandler(nullptr, FALSE);
    }
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(status, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
    EXPECT_FALSE(Exists(temporaries));
    EXPECT_FALSE(Exists(folder + "e.txt"));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (HANDLE pipe : pipes) {
        CloseHandle(pipe);
    }
    DeleteFileA((folder + "e.txt").c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
