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
