// The command-line front end, apart from its input and output: turns the
// arguments into what to print and what to save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CliOutcome {
    int exitCode = 0;
    std::string out;  // UTF-8 text for standard output: the listing, the help or the version
    bool listed = false;  // out is a schedule's listing
    std::string err;  // UTF-8 text for standard error
    // Set when an export was asked for: the Shift-JIS document and where it
    // goes; "-" means standard output, and then `out` is empty.
    std::optional<std::string> exportPath;
    std::string exportBytes;
};

// args excludes the program name. Exit codes: 0 done, 1 invalid terms or an
// unconvertible document, 2 a usage error. Messages are printable text:
// bytes of an argument that are not UTF-8 are shown escaped (\xff).
CliOutcome RunCli(const std::vector<std::string_view>& args);
