// The program where the language for non-Unicode programs is not Japanese:
// run in the C locale, whose ANSI code page under Wine is 1252.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "dialog_script.h"
#include "platform/wide_text.h"
#include "res/resource.h"

namespace {

// Text that is not UTF-8 turns into a marker, so a comparison with it fails visibly.
std::wstring Wide(const char* utf8)
{
    return ToWide(CP_UTF8, utf8).value_or(L"(not UTF-8)");
}

// Read with the wide call because the ANSI code page here has no Japanese characters; text beyond
// 1023 characters is cut.
std::wstring WideText(HWND window)
{
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

TEST(CodePageNoticeTest, EveryStartSaysWhatToSetThenTheProgramRuns)
{
    ASSERT_NE(GetACP(), 932u) << "run with PELMARO_WINE_LOCALE=C.UTF-8";
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // The second round shows that the first start leaves nothing behind that silences the notice.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        DialogScript script;
        std::wstring caption;
        std::wstring text;
        bool mainWindowShown = false;
        // Steps are matched to windows by order alone: the notice must come before the main
        // window, or this step would read the wrong one.
        script.Then([&](HWND box) {
            caption = WideText(box);
            text = WideText(GetDlgItem(box, 0xFFFF));  // a message box's text
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        script.Then([&](HWND main) {
            mainWindowShown = true;
            SendMessageA(main, WM_COMMAND, IDC_QUIT, 0);
        });
        EXPECT_EQ(WinMain(instance, nullptr, const_cast<char*>(""), SW_SHOWNORMAL), 0);
        // The window class outlives WinMain within the process, and registering the same name
        // again would fail in the next round.
        UnregisterClassA("pelmaro", instance);
        EXPECT_EQ(caption, Wide("ペルマロ"));
        EXPECT_EQ(text, Wide("Windows の「Unicode 対応ではないプログラムの言語」が日本語ではないため、"
                             "ペルマロの画面の文字が正しく表示されません。\n"
                             "設定 → 時刻と言語 → 言語と地域 → 管理用の言語の設定 → システム ロケールの変更 で"
                             "「日本語 (日本)」を選び、Windows を再起動してください。\n\n"
                             "The language for non-Unicode programs on this Windows is not Japanese, so "
                             "Pelmaro's windows cannot show their text. In Settings → Time & language → "
                             "Language & region → Administrative language settings → Change system locale, "
                             "choose Japanese (Japan) and restart Windows."));
        EXPECT_TRUE(mainWindowShown) << "the program runs as before once the notice is read";
    }
}

}  // namespace
