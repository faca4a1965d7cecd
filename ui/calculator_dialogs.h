// The two calculators, each a modal dialog opened from the main window.
#pragma once

#include <windows.h>

INT_PTR CALLBACK EqualPaymentDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EqualPrincipalDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
