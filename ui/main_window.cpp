// Entry point and main window.
#include "ui/main_window.h"

#include "pelmaro_version.h"
#include "platform/wide_text.h"
#include "res/resource.h"
#include "ui/ansi_text.h"
#include "ui/calculator_dialogs.h"

namespace {

constexpr char kClassName[] = "pelmaro";
constexpr char kAboutCaption[] = "バージョン情報";
constexpr char kAboutText[] = "ペルマロ Ver" PELMARO_VERSION "  (C) ペルマロ開発チーム";

// The windows' texts go through the ANSI calls in code page 932; where the
// language for non-Unicode programs is another, they show as "????", so this
// is said at every start in both languages, through the wide call.
constexpr char kCodePageCaption[] = "ペルマロ";
constexpr char kCodePageNotice[] =
    "Windows の「Unicode 対応ではないプログラムの言語」が日本語ではないため、"
    "ペルマロの画面の文字が正しく表示されません。\n"
    "設定 → 時刻と言語 → 言語と地域 → 管理用の言語の設定 → システム ロケールの変更 で"
    "「日本語 (日本)」を選び、Windows を再起動してください。\n\n"
    "The language for non-Unicode programs on this Windows is not Japanese, so "
    "Pelmaro's windows cannot show their text. In Settings → Time & language → "
    "Language & region → Administrative language settings → Change system locale, "
    "choose Japanese (Japan) and restart Windows.";

void ShowCodePageNotice()
{
    const std::wstring text = ToWide(CP_UTF8, kCodePageNotice).value_or(L"");
    const std::wstring caption = ToWide(CP_UTF8, kCodePageCaption).value_or(L"");
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

// The calculators' templates are loaded from here.
HINSTANCE s_instance;

}  // namespace

HWND CreateMainWindow(HINSTANCE instance)
{
    s_instance = instance;

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;  // the dialog manager keeps its data there
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_APP));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExA(&windowClass)) {
        return nullptr;
    }
    // The class procedure serves the window and leaves the rest to the
    // dialog manager's own procedure, so no dialog procedure is given (and
    // no WM_INITDIALOG comes).
    const HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, nullptr, 0);
    if (window) {
        // Through the dialog manager, so that the button is also the default
        // one, which Enter presses.
        SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(window, IDC_OPEN_EQUAL_PAYMENT)),
                     TRUE);
    }
    return window;
}

int RunMessageLoop(HWND mainWindow)
{
    // A failing GetMessageA (-1) ends the loop too, rather than spinning.
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(mainWindow, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (GetACP() != 932) {
        ShowCodePageNotice();
    }
    const HWND mainWindow = CreateMainWindow(instance);
    if (!mainWindow) {
        return 0;
    }
    return RunMessageLoop(mainWindow);
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_ABOUT:
            ShowMessage(window, kAboutText, kAboutCaption, MB_OK);
            return 0;
        case IDC_QUIT:
            SendMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        case IDC_OPEN_EQUAL_PAYMENT:
            DialogBoxParamA(s_instance, MAKEINTRESOURCEA(IDD_EQUAL_PAYMENT), window, EqualPaymentDlgProc, 0);
            return 0;
        case IDC_OPEN_EQUAL_PRINCIPAL:
            DialogBoxParamA(s_instance, MAKEINTRESOURCEA(IDD_EQUAL_PRINCIPAL), window, EqualPrincipalDlgProc, 0);
            return 0;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    // The dialog manager's procedure moves the focus on Tab and keeps it on
    // its button while another window is active.
    return DefDlgProcA(window, message, wParam, lParam);
}
