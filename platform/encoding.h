// The program's text is UTF-8 inside; what the user sees and what the export
// file holds is code page 932 (Shift-JIS). These conversions are the edge.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Empty optional when the text holds a character code page 932 lacks.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);

// UTF-8 text as the console shows it: unchanged on POSIX, the console's
// output code page on Windows. A text that code page cannot hold is left as
// it is rather than lost.
std::string ToConsoleText(std::string_view utf8);

// Text as the system hands it to a program and takes it back, command-line
// arguments and file names: the ANSI code page on Windows, unchanged on
// POSIX. A text that does not convert is left as it is.
std::string SystemTextToUtf8(std::string_view text);
std::string Utf8ToSystemText(std::string_view utf8);
