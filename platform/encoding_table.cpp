// The web build's edge: its C library has no code page 932, so the page
// encodes with the program's own table of all of it.
#include "platform/encoding.h"

#include "platform/cp932_table.h"

std::optional<std::string> Utf8ToCp932(std::string_view utf8) { return TableUtf8ToCp932(utf8); }

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) { return TableCp932ToUtf8(cp932); }

std::string ToConsoleText(std::string_view utf8) { return std::string(utf8); }
std::string SystemTextToUtf8(std::string_view text) { return std::string(text); }
std::string Utf8ToSystemText(std::string_view utf8) { return std::string(utf8); }
