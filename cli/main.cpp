#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli.h"
#include "cli/console.h"
#include "platform/encoding.h"

namespace {

// A name beside the target that no file has yet.
std::optional<std::filesystem::path> UnusedNameBeside(const std::filesystem::path& target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path name = target;
        name += ".partial" + std::to_string(attempt);
        std::error_code error;
        if (!std::filesystem::exists(name, error) && !error) {
            return name;
        }
    }
    return std::nullopt;
}

// Writes beside the target and renames over it, so that a failed write
// never leaves a partial file behind.
bool WriteFileWhole(const std::string& path, const std::string& bytes)
{
    const std::filesystem::path target(path);
    const std::optional<std::filesystem::path> unused = UnusedNameBeside(target);
    if (!unused) {
        return false;
    }
    const std::filesystem::path& partial = *unused;
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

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

    if (outcome.exportPath && *outcome.exportPath == "-") {
        return WriteStdoutBytes(outcome.exportBytes) ? outcome.exitCode : 1;
    }
    if (outcome.exportPath && !WriteFileWhole(*outcome.exportPath, outcome.exportBytes)) {
        PrintError("pelmaro-cli: cannot write '" + *outcome.exportPath + "'\n");
        return 1;
    }
    const std::string shown = ToConsoleText(outcome.out);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    return std::fflush(stdout) == 0 ? outcome.exitCode : 1;
}
