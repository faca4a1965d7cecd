// Text conversion with the C library's iconv, for the POSIX builds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// text converted from the encoding `from` to `to` (both without shift
// states, as UTF-8 and code page 932 are). Empty optional when
// either encoding is unknown, the text is not valid in `from`, or a
// character has no exact counterpart in `to`: some iconv implementations
// write a substitute such as "*" for it and only count it, and a document
// with a changed character is not the document.
std::optional<std::string> IconvConvert(const char* to, const char* from, std::string_view text);
