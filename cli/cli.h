// The command-line front end, apart from its input and output: turns the
// arguments into what to print and what to save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file to write whole: the export document or the chart. The path "-"
// means standard output, which then shows these bytes instead of `out`.
struct OutputFile {
    std::string path;
    std::string bytes;
};

struct CliOutcome {
    int exitCode = 0;
    std::string out;  // UTF-8 text for standard output: the listing, the help or the version
    std::string err;  // UTF-8 text for standard error
    std::vector<OutputFile> files;  // at most one of them goes to standard output
};

// args excludes the program name. Exit codes: 0 done, 1 invalid terms or an
// unconvertible document, 2 a usage error (two outputs that are one file
// among them: the only question asked of the file system). Messages are
// lines of printable text: bytes of an argument that are not UTF-8, and its
// control characters, line ends included, are shown escaped (\xff, \x0a).
CliOutcome RunCli(const std::vector<std::string_view>& args);
