#include "fatalerror.h"
#include "form1.h"
#include "messageloop.h"

#include <windows.h>

#include <shellapi.h>

namespace {

// The program takes no arguments: any word after its name, an empty one
// too, is one.
bool hasArguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words != nullptr) {
        LocalFree(words);
    }
    return count > 1;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    if (hasArguments()) {
        if (!writeToStandardError("szegmens: takes no arguments\n")) {
            MessageBoxW(nullptr, L"szegmens takes no arguments.", L"szegmens",
                        MB_OK | MB_ICONERROR);
        }
        return 2;
    }
    Form1 window;
    if (window.hwnd() == nullptr) {
        return 1;
    }
    window.show(showCommand);
    return runMessageLoop(window.hwnd());
}
