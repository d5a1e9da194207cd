#pragma once

#include <windows.h>

// The program's message loop: every message passes through the dialog
// manager of `dialog` first, so Tab, Shift+Tab and Space work as in a
// dialog. Returns the exit status that WM_QUIT carries.
int runMessageLoop(HWND dialog);

// One message, as the loop handles it.
void handleMessage(HWND dialog, MSG& message);
