// Text that the command line quotes in its messages: an argument or a file
// name may hold any bytes, and none of them may reach the terminal raw.
#pragma once

#include <string>
#include <string_view>

// Valid UTF-8 stays as it is, line ends included. A byte that is not part of
// a valid UTF-8 character, or that belongs to a control character (C0, DEL,
// C1), is shown as \xHH: "caf\xe9" for Latin-1 "café".
std::string PrintableText(std::string_view text);
