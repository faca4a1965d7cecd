// The command line's own edge: raw output.
#pragma once

#include <string>
#include <string_view>

// Writes bytes to standard output untranslated (no CR added on Windows).
bool WriteStdoutBytes(std::string_view bytes);
