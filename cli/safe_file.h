// Writing whole files so that a failure or a second writer never leaves a
// mixture behind.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FileToWrite {
    std::string path;
    std::string_view bytes;
};

// Writes every file, or returns why one could not be written, naming it:
// "cannot write 'x.txt': No space left on device".
// - An ordinary file, or the ordinary file that a symbolic link leads to (the
//   link stays), is replaced whole: the bytes go to a new file with an
//   unpredictable name in the same folder, are flushed to disk, take the old
//   file's mode and, where permitted, its owner and group, and the new file
//   is renamed over the old one. A missing file is created the same way, with
//   the usual mode (0666 less the umask).
// - An existing file that may not be written is refused. Root may write any
//   file, so a file whose mode lets nobody write it is refused for root too.
// - Anything else (a device, a FIFO, a descriptor such as /dev/stdout) is
//   written in place, as a shell's redirection would write it; a symbolic
//   link that leads nowhere is refused rather than followed. A reader that
//   went away is a failed write (EPIPE), not the end of the program.
// The order makes a failure leave the files as they were wherever it can:
// every new file is written first; then what is written in place (which can
// neither be staged nor taken back, and fails more often than a rename),
// and standard output when it is an ordinary file; then the new files are
// renamed into place; and standard output that is a pipe or a terminal
// comes last. A failure before the renames leaves every ordinary file but
// standard output's as it was and no new file behind; a failure after
// something was written says what ("... (already written: 'a.txt')").
// While a new file waits to be renamed, SIGINT, SIGTERM and SIGHUP (on
// Windows Ctrl+C, Ctrl+Break and closing the console) remove it before they
// end the program as they usually do.
// A file-size limit fails a write only where SIGXFSZ is ignored, as
// pelmaro-cli's main ignores it; otherwise the signal ends the program.
// standardOutput, if given, writes, flushes and closes standard output and
// returns the system's reason when that fails ("cannot write to standard
// output: ...").
using StandardOutputWriter = std::function<std::optional<std::string>()>;
std::optional<std::string> WriteFilesSafely(const std::vector<FileToWrite>& files,
                                            const StandardOutputWriter& standardOutput = {});

// Whether two outputs are one file, so that the second would overwrite the
// first: both exist and are the same file (by another path, a hard link or a
// symbolic link), or neither exists and both name the same entry of the same
// folder. "-" is standard output, the same file as any path leading to it.
bool SameFile(const std::string& first, const std::string& second);
