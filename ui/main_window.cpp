// Entry point and main window.
#include "ui/main_window.h"

#include "res/resource.h"
#include "ui/ansi_text.h"
#include "ui/calculator_dialogs.h"

namespace {

constexpr char kClassName[] = "pelmaro";
constexpr char kAboutCaption[] = "バージョン情報";
constexpr char kAboutText[] = "ペルマロ Ver2.00  (C) ペルマロ開発チーム";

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
    // The class procedure serves the window, so the dialog procedure given
    // here is never called by the dialog manager; it is the same one.
    return CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                              reinterpret_cast<DLGPROC>(MainWndProc), 0);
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
    const HWND mainWindow = CreateMainWindow(instance);
    if (!mainWindow) {
        return 0;
    }
    return RunMessageLoop(mainWindow);
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return 0;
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
    return DefWindowProcA(window, message, wParam, lParam);
}
