// The command line's own edge: the console's encoding and raw output.
#pragma once

#include <string>
#include <string_view>

// UTF-8 text as the console shows it: unchanged on POSIX, the console's
// output code page on Windows.
std::string ToConsoleText(std::string_view utf8);

// Writes bytes to standard output untranslated (no CR added on Windows).
bool WriteStdoutBytes(std::string_view bytes);
