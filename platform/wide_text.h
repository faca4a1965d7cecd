// UTF-16, the text of Windows' wide calls (Windows only).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// Empty optional when the text is not valid in that code page.
std::optional<std::wstring> ToWide(UINT codePage, std::string_view text);
