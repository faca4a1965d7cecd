// Writing a whole file so that a failure or a second writer never leaves a
// mixture behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Writes bytes to the file at path, or returns why it could not, naming the
// file: "cannot write 'x.txt': No space left on device".
// - An ordinary file, or the ordinary file that a symbolic link leads to (the
//   link stays), is replaced whole: the bytes go to a new file with an
//   unpredictable name in the same folder, are flushed to disk, take the old
//   file's mode and, where permitted, its owner and group, and the new file
//   is renamed over the old one. A missing file is created the same way, with
//   the usual mode (0666 less the umask). On any failure the old file stays
//   as it was and no other file is left behind.
// - An existing file that may not be written is refused. Root may write any
//   file, so a file whose mode lets nobody write it is refused for root too.
// - Anything else (a device, a FIFO, a descriptor such as /dev/stdout) is
//   written in place, as a shell's redirection would write it; a symbolic
//   link that leads nowhere is refused rather than followed.
std::optional<std::string> WriteFileSafely(const std::string& path, std::string_view bytes);
