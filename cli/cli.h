// The command-line front end, apart from its input and output: turns the
// arguments into what to print and what to save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern const char kCliUsage[];

struct CliOutcome {
    int exitCode = 0;
    std::string out;  // UTF-8 text for standard output, or raw bytes (see below)
    std::string err;  // UTF-8 text for standard error
    // Set when an export was asked for: the Shift-JIS document and where it
    // goes; "-" means standard output, and then `out` is empty.
    std::optional<std::string> exportPath;
    std::string exportBytes;
};

// args excludes the program name. Exit codes: 0 done, 1 invalid terms or an
// unconvertible document, 2 a usage error.
CliOutcome RunCli(const std::vector<std::string_view>& args);
