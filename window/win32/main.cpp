#include "commandline.h"
#include "fatalerror.h"
#include "form1.h"
#include "messageloop.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // Parsed by hand rather than with the shell's parser, which would load
    // shell32 and its dependencies for this one question.
    if (hasArguments(GetCommandLineW())) {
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
