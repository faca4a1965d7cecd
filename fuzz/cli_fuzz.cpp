// The command line's argument handling. Input: the argument words, each
// ended by a NUL (which no real argument can hold); trailing bytes without
// a NUL form a last word.
#include <algorithm>  // min
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/message_line.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        args.push_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }

    const CliOutcome outcome = RunCli(args);
    Require(outcome.exitCode >= 0 && outcome.exitCode <= 2, "exit code 0, 1 or 2");
    // Every line is printable; the line ends between them are the program's.
    for (std::string_view err = outcome.err; !err.empty();) {
        const std::size_t end = std::min(err.find('\n'), err.size());
        Require(PrintableText(err.substr(0, end)) == err.substr(0, end), "messages show no raw byte of an argument");
        err.remove_prefix(std::min(end + 1, err.size()));
    }
    if (outcome.exitCode != 0) {
        Require(!outcome.err.empty(), "a failure says why");
        return 0;
    }
    std::size_t toStdout = 0;
    for (const OutputFile& file : outcome.files) {
        Require(!file.bytes.empty(), "a file written has content");
        Require(file.bytes.find('\0') == std::string::npos, "a file written holds no NUL");
        toStdout += file.path == "-" ? 1 : 0;
    }
    Require(toStdout <= 1, "at most one file goes to standard output");
    Require(!outcome.out.empty() || toStdout == 1, "success prints something");
    // The calculators' listing is the one whose heading ends at its last
    // column; the plan listing's goes on to 備考.
    const std::string_view out = outcome.out;
    const std::string_view heading = out.substr(0, out.find('\n'));
    if (heading.find("年.月") != std::string_view::npos && !heading.empty() && heading.back() == '|') {
        Require(out.find("\n\n支払合計　：") != std::string_view::npos &&
                    out.substr(out.size() - 4) == "円\n",
                "the listing ends with the total line");
    }
    return 0;
}
