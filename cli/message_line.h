// The command line's messages, which quote their arguments and file names
// printable (calc/report/printable_text.h).
#pragma once

#include <string>
#include <string_view>

#include "calc/report/printable_text.h"

// A line of standard error, "pelmaro-cli: PROBLEM\n", with the problem's
// text printable: every message that quotes an argument or a file name is
// one of these.
std::string MessageLine(std::string_view problem);
