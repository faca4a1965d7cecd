// Asks for a file name and writes an export document to it.
#pragma once

#include <windows.h>

#include <string_view>

// text and methodName are UTF-8; the file holds the text in code page 932.
// Every outcome is reported in a box owned by owner. Returns 1 on success.
int SaveExportText(HWND owner, std::string_view text, std::string_view methodName);
