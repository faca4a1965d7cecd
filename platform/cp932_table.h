// Code page 932 as glibc's CP932 writes it, from the program's own table:
// the web build's C library has no code page 932. ASCII is the same in both
// encodings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Empty optional for text that is not UTF-8 or holds a character code page
// 932 lacks.
std::optional<std::string> TableUtf8ToCp932(std::string_view utf8);

// Empty optional for bytes that are not ASCII or codes this table writes.
// Each code reads as the character glibc reads it as: ¢ and ￠ are both
// written 81 91, which reads as ￠. The codes are looked up one table entry
// after another: the page only writes.
std::optional<std::string> TableCp932ToUtf8(std::string_view cp932);
