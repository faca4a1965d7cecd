#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/console.h"
#include "cli/printable_text.h"
#include "cli/safe_file.h"
#include "platform/encoding.h"

namespace {

void PrintError(const std::string& text)
{
    const std::string shown = ToConsoleText(text);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Past a file-size limit a write then fails with EFBIG and is reported,
    // and no new file is left behind, rather than the signal ending the
    // program halfway.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CliOutcome outcome = RunCli(args);
    PrintError(outcome.err);

    const OutputFile* toStdout = nullptr;
    std::vector<FileToWrite> files;
    for (const OutputFile& file : outcome.files) {
        if (file.path == "-") {
            toStdout = &file;
        } else {
            files.push_back({file.path, file.bytes});
        }
    }
    const StandardOutputWriter standardOutput = [&]() {
        return toStdout != nullptr ? WriteStdoutBytes(toStdout->bytes)
                                   : WriteStdoutText(ToConsoleText(outcome.out));
    };
    if (const std::optional<std::string> failure = WriteFilesSafely(files, standardOutput)) {
        PrintError(MessageLine(*failure));
        return 1;
    }
    return outcome.exitCode;
}
