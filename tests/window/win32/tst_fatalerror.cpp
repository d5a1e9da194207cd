// A failing control operation, in a child process: the program's handler
// shows the failure's description in its message box, over a disabled
// window, and ends the process with status 1.
#include "childrun.h"
#include "failingform.h"
#include "form1.h"
#include "form1test.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {

HWND failingForm = nullptr;

// Inside the message box's own loop: report what the box and the window
// show, then answer the box.
void CALLBACK reportMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            if (IsWindowVisible(window) && className(window) == L"#32770") {
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    std::wstring texts;
    bool icon = false;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (className(child) != L"Static") {
            continue;
        }
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            icon = icon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
        } else if (!windowText(child).empty()) {
            texts += windowText(child);
        }
    }
    std::printf("box \"%s\" titled \"%s\", icon %s, window %s\n", narrow(texts).c_str(),
                narrow(windowText(box)).c_str(), icon ? "shown" : "missing",
                IsWindowEnabled(failingForm) ? "enabled" : "disabled");
    std::fflush(stdout);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Run in a child process: press "c" on a window whose `failing` operation
// fails. The program's handler must end the process inside the press.
int runFailingChild(const char* failing) {
    _setmode(_fileno(stdout), _O_BINARY);
    FailingForm<Form1> form{failing};
    form.show(SW_SHOWNORMAL);
    failingForm = form.hwnd();
    pump(form.hwnd());
    SetTimer(nullptr, 0, 20, reportMessageBox);
    SendMessageW(form.button(2), BM_CLICK, 0, 0);
    std::printf("still running after the failed press\n");
    return 0;
}

const ChildEntry failingChild("--failing-child", runFailingChild);

struct Failure {
    const char* operation;
    const char* description;
};

class FailedOperation : public ::testing::TestWithParam<Failure> {};

TEST_P(FailedOperation, ShowsItsDescriptionAndEndsTheProgramWithStatus1) {
    const Failure& failure = GetParam();
    const std::wstring operation(failure.operation,
                                 failure.operation + std::strlen(failure.operation));
    const Ended child = run(L"\"" + thisProgram() + L"\" --failing-child " + operation);
    EXPECT_EQ(child.status, 1U);
    EXPECT_EQ(child.out, std::string("box \"") + failure.description +
                             "\" titled \"szegmens\", icon shown, window disabled\n");
    EXPECT_EQ(child.err, std::string("szegmens: fatal error: ") + failure.description + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FailedOperation,
    ::testing::Values(Failure{"readColour", "reading BorderColor of Line3 failed"},
                      Failure{"writeColour", "writing BorderColor of Line3 failed"},
                      Failure{"writeText", "writing Text of Text1 failed"}),
    [](const ::testing::TestParamInfo<Failure>& info) {
        return std::string(info.param.operation);
    });

} // namespace
