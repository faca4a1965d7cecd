// The command line's own edge: standard output, which can fail like any file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Each writes the bytes, flushes and closes standard output, and returns the
// system's reason when any of that fails; nothing can be written after it.
// Nothing to write leaves standard output alone: no byte can be lost.
// Text is UTF-8: a console window on Windows is given it as UTF-16, anything
// else the console's code page (the ANSI code page without a console), with
// line ends translated on Windows. Bytes go untranslated.
std::optional<std::string> WriteStdoutText(std::string_view text);
std::optional<std::string> WriteStdoutBytes(std::string_view bytes);

// A message on standard error, written as standard output's text is.
void WriteStderrText(std::string_view text);
