#include "commandline.h"
#include "fatalerror.h"
#include "form1.h"
#include "messageloop.h"

#include <windows.h>

#include <string_view>

namespace {

// On the console the program was started from, or else in a message box.
void tellTheUser(std::string_view line, const wchar_t* box) {
    if (!writeToStandardError(line)) {
        MessageBoxW(nullptr, box, L"szegmens", MB_OK | MB_ICONERROR);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // Parsed by hand rather than with the shell's parser, which would load
    // shell32 and its dependencies for this one question.
    if (hasArguments(GetCommandLineW(), modulePath())) {
        tellTheUser("szegmens: takes no arguments\n", L"szegmens takes no arguments.");
        return 2;
    }
    Form1 window;
    if (window.hwnd() == nullptr) {
        tellTheUser("szegmens: cannot open the window\n", L"szegmens cannot open the window.");
        return 1;
    }
    window.show(showCommand);
    return runMessageLoop(window.hwnd());
}
