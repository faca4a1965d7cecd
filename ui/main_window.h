// The main window: a dialog template drawn as a window of the program's own
// class, from which the calculators open.
#pragma once

#include <windows.h>

// Keeps the instance, registers the class and creates the main window;
// NULL when either fails.
HWND CreateMainWindow(HINSTANCE instance);

// Serves the main window until it is destroyed; returns the exit code.
int RunMessageLoop(HWND mainWindow);

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
