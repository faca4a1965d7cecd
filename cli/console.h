// The command line's own edge: standard output, which can fail like any file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Each writes the bytes, flushes and closes standard output, and returns the
// system's reason when any of that fails; nothing can be written after it.
// Nothing to write leaves standard output alone: no byte can be lost.
// Text has its line ends translated on Windows; bytes go untranslated.
std::optional<std::string> WriteStdoutText(std::string_view text);
std::optional<std::string> WriteStdoutBytes(std::string_view bytes);
