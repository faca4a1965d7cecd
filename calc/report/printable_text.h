// Text quoted in a message: a field, an argument or a file name may hold any
// bytes, and none of them may reach a terminal or a page raw, nor start a
// line of its own that would pass for the program's.
#pragma once

#include <string>
#include <string_view>

// Valid UTF-8 stays as it is. A byte that is not part of a valid UTF-8
// character, or that belongs to a control character (C0 with the line end and
// the tab, DEL, C1), is shown as \xHH: "caf\xe9" for "caf" and a Latin-1 e
// acute, "a\x0ab" for a line break. The result is printable, so escaping it
// again changes nothing.
std::string PrintableText(std::string_view text);
