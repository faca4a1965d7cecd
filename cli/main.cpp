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
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CliOutcome outcome = RunCli(args);
    PrintError(outcome.err);

    const OutputFile* toStdout = nullptr;
    for (const OutputFile& file : outcome.files) {
        if (file.path == "-") {
            toStdout = &file;
        } else if (const std::optional<std::string> failure = WriteFileSafely(file.path, file.bytes)) {
            PrintError(MessageLine(*failure));
            return 1;
        }
    }
    const std::optional<std::string> failure = toStdout != nullptr
                                                   ? WriteStdoutBytes(toStdout->bytes)
                                                   : WriteStdoutText(ToConsoleText(outcome.out));
    if (failure) {
        PrintError(MessageLine("cannot write to standard output: " + *failure));
        return 1;
    }
    return outcome.exitCode;
}
