// Code page 932 for the characters of the core's documents, from the
// program's own table: the web build's C library has no code page 932.
// ASCII is the same in both encodings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Cp932Entry {
    uint16_t unicode;  // a code point of the basic plane
    uint16_t cp932;    // its two bytes, lead byte first
};

// The table, sorted by code point.
extern const Cp932Entry kCp932Table[];
extern const std::size_t kCp932TableSize;

// Empty optional for text that is not UTF-8 or holds a character the table
// lacks.
std::optional<std::string> TableUtf8ToCp932(std::string_view utf8);

// Empty optional for bytes that are not ASCII or a two-byte code of the
// table.
std::optional<std::string> TableCp932ToUtf8(std::string_view cp932);
