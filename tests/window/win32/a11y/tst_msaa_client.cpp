// An accessibility client in its own process, as a Windows screen reader
// is one, beside the real szegmens.exe: it reaches each control through
// its window handle (MSAA, AccessibleObjectFromWindow), hears the state and
// value changes through an out-of-context WinEvent hook, asks each event's
// object for its new state while it handles the event, and presses every
// button by a click, by Space and by its default action. It reads each
// button's role, name, state, description and default action and the value
// box's name and value; each press must be heard as exactly one change of
// the button's checked state, its new state read inside the event, among
// the state changes the buttons raise of their own for their pushed look
// and the focus (Wine 10's do, as Windows' do), and as a value change of
// the value box. Under Wine the window's own object answers nothing, hence
// the window handles. It runs under Wine 8 (Debian 12) and Wine 10 (Debian
// 13); NVDA, JAWS, Narrator and the UI Automation proxy do not run here.
#include "childprocess.h"
#include "layout.h"
#include "processwindows.h"
#include "texts.h"
#include "utf16.h"

#include <windows.h>

#include <oleacc.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

constexpr wchar_t kFormClass[] = L"szegmens.Form1";
constexpr int kFirstButtonId = 101;
constexpr int kText1Id = 201;
constexpr std::array<const wchar_t*, 8> kCaptions{L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"tp."};
constexpr COLORREF kUnlitPixel = RGB(0, 255, 0);
constexpr COLORREF kLitPixel = RGB(0, 192, 0);
const std::wstring kLit = utf16(texts::kLitDescription);
const std::wstring kUnlit = utf16(texts::kUnlitDescription);

std::string narrow(const std::wstring& wide) {
    std::string text;
    for (wchar_t c : wide) {
        text += c < 128 ? static_cast<char>(c) : '?';
    }
    return text;
}

VARIANT self() {
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

// A string property of an object, or a mark of what went wrong.
std::wstring text(IAccessible* object,
                  HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, BSTR*),
                  VARIANT child = self()) {
    if (object == nullptr) {
        return L"<no object>";
    }
    BSTR value = nullptr;
    const HRESULT result = (object->*property)(child, &value);
    if (result != S_OK) {
        return L"<failed " + std::to_wstring(static_cast<unsigned long>(result)) + L">";
    }
    std::wstring copy = value != nullptr ? std::wstring(value, SysStringLen(value)) : L"<null>";
    SysFreeString(value);
    return copy;
}

// A state or role, or -1 if it could not be read.
long number(IAccessible* object,
            HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, VARIANT*),
            VARIANT child = self()) {
    VARIANT value{};
    if (object == nullptr || (object->*property)(child, &value) != S_OK || value.vt != VT_I4) {
        return -1;
    }
    return value.lVal;
}

ComPtr<IAccessible> objectOf(HWND window) {
    ComPtr<IAccessible> object;
    AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(object.GetAddressOf()));
    return object;
}

// One event as the hook heard it, with what the client read of its object
// while it handled it: the state for a state change, the value for a value
// change.
struct Heard {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
    long state = -1;
    std::wstring value;
};

std::vector<Heard>* heard = nullptr;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    Heard h{event, window, object, child, -1, {}};
    ComPtr<IAccessible> accessible;
    VARIANT which{};
    if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                            static_cast<DWORD>(child), accessible.GetAddressOf(),
                                            &which))) {
        if (event == EVENT_OBJECT_STATECHANGE) {
            h.state = number(accessible.Get(), &IAccessible::get_accState, which);
        } else {
            h.value = text(accessible.Get(), &IAccessible::get_accValue, which);
        }
    }
    if (heard != nullptr) {
        heard->push_back(h);
    }
}

// Handles this thread's messages (and so the hook's events) until `done`
// holds or `deadline` ms pass.
bool pumpUntil(const std::function<bool()>& done, DWORD deadline = ChildProcess::kDeadline) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline);
    for (;;) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// What the screen shows at a point of a window's client area.
// What the screen shows at the centre of element `element` of `window`.
COLORREF centrePixel(HWND window, std::size_t element) {
    const layout::Point centre = layout::elementCentre(element);
    POINT point{centre.x, centre.y};
    ClientToScreen(window, &point);
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

void sendInputs(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void clickAt(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    sendInputs({down, up});
}

void pressKey(WORD key) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = key;
    down.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    sendInputs({down, up});
}

// The real program, started for each test and ended on every path; the
// hook on its process's state and value changes.
class MsaaClient : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        program = std::make_unique<ChildProcess>(L"\"" + programPath() + L"\"");
        ASSERT_TRUE(program->started());
        form = waitForVisibleWindow(program->handle(), kFormClass, ChildProcess::kDeadline);
        ASSERT_NE(form, nullptr) << "the program's window did not appear";
        for (std::size_t row = 0; row < buttons.size(); ++row) {
            buttons[row] = GetDlgItem(form, kFirstButtonId + static_cast<int>(row));
            ASSERT_NE(buttons[row], nullptr) << row;
        }
        text1 = GetDlgItem(form, kText1Id);
        ASSERT_NE(text1, nullptr);
        SetForegroundWindow(form);
        ASSERT_TRUE(pumpUntil([this] { return GetForegroundWindow() == form; }));
        heard = &events;
        hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
                               &onEvent, program->id(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook, nullptr);
    }
    void TearDown() override {
        if (hook != nullptr) {
            UnhookWinEvent(hook);
        }
        heard = nullptr;
        if (form != nullptr) {
            PostMessageW(form, WM_CLOSE, 0, 0);
        }
        if (program) {
            EXPECT_EQ(program->wait(), 0U) << "the program did not end with status 0 on close";
        }
        program.reset();
        CoUninitialize();
    }

    std::unique_ptr<ChildProcess> program;
    HWND form = nullptr;
    std::array<HWND, 8> buttons{};
    HWND text1 = nullptr;
    HWINEVENTHOOK hook = nullptr;
    std::vector<Heard> events;
};

// Each button is a check box named by its caption, focusable, focused at
// start if it is Command1, unchecked, described as unlit, its default
// action to check it; the client finds the button's window from it.
TEST_F(MsaaClient, EachButtonIsACheckBoxNamedByItsCaption) {
    for (std::size_t row = 0; row < buttons.size(); ++row) {
        SCOPED_TRACE(narrow(kCaptions[row]));
        const ComPtr<IAccessible> button = objectOf(buttons[row]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(number(button.Get(), &IAccessible::get_accRole), ROLE_SYSTEM_CHECKBUTTON);
        EXPECT_EQ(text(button.Get(), &IAccessible::get_accName), kCaptions[row]);
        const long focused = row == 0 ? STATE_SYSTEM_FOCUSED : 0;
        EXPECT_EQ(number(button.Get(), &IAccessible::get_accState),
                  STATE_SYSTEM_FOCUSABLE | focused);
        EXPECT_EQ(text(button.Get(), &IAccessible::get_accDescription), kUnlit);
        EXPECT_EQ(text(button.Get(), &IAccessible::get_accDefaultAction),
                  utf16(texts::kCheckAction));
        HWND window = nullptr;
        EXPECT_EQ(WindowFromAccessibleObject(button.Get(), &window), S_OK);
        EXPECT_EQ(window, buttons[row]);
        // The place is the system object's: the button's own rectangle.
        RECT r{};
        GetWindowRect(buttons[row], &r);
        LONG x = 0, y = 0, width = 0, height = 0;
        EXPECT_EQ(button->accLocation(&x, &y, &width, &height, self()), S_OK);
        EXPECT_TRUE(x == r.left && y == r.top && width == r.right - r.left &&
                    height == r.bottom - r.top)
            << x << "," << y << " " << width << "x" << height;
        // It has no children.
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = 1;
        EXPECT_EQ(number(button.Get(), &IAccessible::get_accRole, child), -1);
    }
    const ComPtr<IAccessible> value = objectOf(text1);
    EXPECT_EQ(text(value.Get(), &IAccessible::get_accName), utf16(texts::kLabelText));
}

enum class Way { Click, Space, DefaultAction };

// Every press, by each of the three ways, is heard as exactly one change
// of the pressed button's checked state, to its new state, read inside a
// state change of the button (other state changes the buttons raise, for
// their pushed look or the focus, read each button's own checked state),
// and once or more as a value change of the value box with its new value;
// the element's pixel shows the new state.
TEST_F(MsaaClient, EveryPressIsHeardOnceWithTheNewState) {
    // Each way once to light an element and once to put it out.
    const Way ways[] = {Way::Click, Way::Space, Way::DefaultAction,
                        Way::Click, Way::Space, Way::DefaultAction};
    const ComPtr<IAccessible> value = objectOf(text1);
    int code = 0;
    for (std::size_t row = 0; row < buttons.size(); ++row) {
        const ComPtr<IAccessible> button = objectOf(buttons[row]);
        ASSERT_NE(button, nullptr);
        bool lit = false;
        for (const Way way : ways) {
            const char* how = way == Way::Click ? "click" : way == Way::Space ? "Space" : "action";
            SCOPED_TRACE(testing::Message() << narrow(kCaptions[row]) << " by " << how);
            events.clear();
            switch (way) {
            case Way::Click:
                clickAt(buttons[row]);
                break;
            case Way::Space:
                // The click before left the focus on the button.
                pressKey(VK_SPACE);
                break;
            case Way::DefaultAction:
                ASSERT_EQ(button->accDoDefaultAction(self()), S_OK);
                break;
            }
            lit = !lit;
            code ^= 1 << row;
            const std::wstring shown = std::to_wstring(code);
            auto valueHeard = [&] {
                for (const Heard& h : events) {
                    if (h.event == EVENT_OBJECT_VALUECHANGE && h.window == text1 &&
                        h.value == shown) {
                        return true;
                    }
                }
                return false;
            };
            ASSERT_TRUE(pumpUntil(valueHeard)) << "no value change to " << code;
            // Anything the press raises after that.
            pumpUntil([] { return false; }, 150);
            // The buttons raise state changes of their own too (the pushed
            // look, the focus moving; Wine 10 does, as Windows does). What a
            // reader must hear: each button's checked state, read inside the
            // event, never other than the button's, so changed once, for
            // the pressed button alone, to its new state.
            std::array<bool, 8> checked{};
            for (std::size_t other = 0; other < buttons.size(); ++other) {
                checked[other] = ((code ^ (1 << row)) & (1 << other)) != 0;
            }
            std::array<int, 8> changes{};
            std::string said;
            for (const Heard& h : events) {
                if (h.event != EVENT_OBJECT_STATECHANGE) {
                    continue;
                }
                said += testing::PrintToString(h.window) + " " + std::to_string(h.object) + " " +
                        std::to_string(h.child) + " state " + std::to_string(h.state) + "; ";
                const auto at = std::find(buttons.begin(), buttons.end(), h.window);
                EXPECT_NE(at, buttons.end()) << "a state change of another window";
                if (at == buttons.end()) {
                    continue;
                }
                const auto which = static_cast<std::size_t>(at - buttons.begin());
                EXPECT_EQ(h.object, OBJID_CLIENT);
                EXPECT_EQ(h.child, CHILDID_SELF);
                EXPECT_NE(h.state, -1) << "the state could not be read inside the event";
                const bool now = (h.state & STATE_SYSTEM_CHECKED) != 0;
                if (h.state != -1 && now != checked[which]) {
                    ++changes[which];
                    checked[which] = now;
                }
            }
            for (std::size_t other = 0; other < buttons.size(); ++other) {
                EXPECT_EQ(changes[other], other == row ? 1 : 0)
                    << "changes of the checked state of " << narrow(kCaptions[other])
                    << "; heard: " << said;
            }
            EXPECT_EQ(checked[row], lit) << "the last checked state heard; heard: " << said;
            EXPECT_EQ(text(value.Get(), &IAccessible::get_accValue), shown);
            EXPECT_EQ(text(button.Get(), &IAccessible::get_accDescription), lit ? kLit : kUnlit);
            EXPECT_TRUE(pumpUntil([&] {
                return centrePixel(form, row) == (lit ? kLitPixel : kUnlitPixel);
            })) << "the element's pixel is "
                << std::hex << centrePixel(form, row);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
