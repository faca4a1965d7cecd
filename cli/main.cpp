#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/console.h"
#include "cli/message_line.h"
#include "cli/safe_file.h"
#include "platform/encoding.h"  // SystemTextToUtf8

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Past a file-size limit a write then fails with EFBIG and is reported,
    // and no new file is left behind, rather than the signal ending the
    // program halfway.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Arguments arrive in the system's code page (the ANSI code page on
    // Windows) and are UTF-8 inside, as every text the program quotes; a
    // file name goes back to the system as it came.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(SystemTextToUtf8(argv[i]));
    }
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    const CliOutcome outcome = RunCli(args);
    WriteStderrText(outcome.err);

    const OutputFile* toStdout = nullptr;
    std::vector<FileToWrite> files;
    for (const OutputFile& file : outcome.files) {
        if (file.path == "-") {
            toStdout = &file;
        } else {
            files.push_back({Utf8ToSystemText(file.path), file.bytes});
        }
    }
    const StandardOutputWriter standardOutput = [&]() {
        return toStdout != nullptr ? WriteStdoutBytes(toStdout->bytes) : WriteStdoutText(outcome.out);
    };
    if (const std::optional<std::string> failure = WriteFilesSafely(files, standardOutput)) {
        WriteStderrText(MessageLine(*failure));
        return 1;
    }
    return outcome.exitCode;
}
