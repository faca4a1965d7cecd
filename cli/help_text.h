// The help as a terminal shows it: every line within a width of columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Columns a UTF-8 text takes in a terminal: two for a wide or full-width
// character (元, ：), one for any other.
std::size_t DisplayWidth(std::string_view text);

// The help with each line longer than columns wrapped at a space. A line
// that continues is indented as its text: an option's or a command's line
// (two blanks, then its name) at descriptionColumn, any other by its own
// leading blanks.
std::string FitHelp(std::string_view help, std::size_t columns, std::size_t descriptionColumn);
