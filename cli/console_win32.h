// A console window as standard output or error (Windows only). Its text is
// written as UTF-16, which a console shows whatever its code page; the C
// runtime's bytes would be read in the console's code page, and its
// text-mode writes garble them under some consoles.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// Whether the stream is a console window rather than a pipe or a file.
bool IsConsole(std::FILE* stream);

// Writes UTF-8 text to the stream's console; the system's reason when that
// fails.
std::optional<std::string> WriteToConsole(std::FILE* stream, std::string_view utf8);
