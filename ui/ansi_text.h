// The program's texts are UTF-8; the ANSI calls take code page 932. Every
// text goes through here on its way to a window or a file.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Every text the program shows or writes is its own and fits code page 932,
// so a failed conversion gives an empty text rather than a half one.
std::string ToAnsi(std::string_view utf8);

int ShowMessage(HWND owner, std::string_view text, std::string_view caption, UINT type);
