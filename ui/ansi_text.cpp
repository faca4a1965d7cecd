/*
 * Converts UTF-8 text before handing it to ANSI message boxes.
 */
#include "ui/ansi_text.h"

#include "platform/encoding.h"

std::string ToAnsi(std::string_view utf8)
{
    return Utf8ToCp932(utf8).value_or(std::string());
}

int ShowMessage(HWND owner, std::string_view text, std::string_view caption, UINT type)
{
    // Both temporary strings live until MessageBoxA returns.
    return MessageBoxA(owner, ToAnsi(text).c_str(), ToAnsi(caption).c_str(), type);
}
