// Form1 on Win32, in this process: its window, controls, painting, control
// operations, keyboard, focus and end, and its buttons' accessible objects
// where no client in another process can reach them; and, in child
// processes, a failing control operation, the program's refusal of
// arguments, what it loads before an accessibility client asks, the
// window at a system DPI of 192, and the label at each system DPI from 96
// to 192.
#include "childprocess.h"
#include "dialogfont.h"
#include "drawing.h"
#include "failingform.h"
#include "form1.h"
#include "gdi.h"
#include "layout.h"
#include "messageloop.h"
#include "processwindows.h"
#include "segmenttable.h"
#include "texts.h"
#include "utf16.h"

#include <windows.h>

#include <oleacc.h>
#include <psapi.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <fcntl.h>
#include <functional>
#include <io.h>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

using segments::Colour;
using segments::kLit;
using segments::kSegmentCount;
using segments::kUnlit;

// Found by argument-dependent lookup: RECT is in the global namespace.
inline bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << '(' << r.left << ',' << r.top << ")-(" << r.right << ',' << r.bottom << ')';
}

namespace {

constexpr COLORREF kUnlitPixel = RGB(0, 255, 0);
constexpr COLORREF kLitPixel = RGB(0, 192, 0);

// Handles every message waiting, as the program's loop does, until `done`
// holds or ten seconds pass. WM_QUIT from an earlier window is dropped.
bool pumpUntil(HWND dialog, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_QUIT) {
                handleMessage(dialog, message);
            }
        }
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void pump(HWND dialog) {
    pumpUntil(dialog, [] { return true; });
}

// A child's rectangle in its parent's client coordinates.
RECT childRect(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                        nullptr, nullptr);
    return text;
}

// Keys as a user types them: through the system's input queue, with a
// modifier (VK_SHIFT, VK_MENU) held down if one is given.
void sendKey(WORD key, WORD modifier = 0) {
    std::vector<INPUT> inputs;
    auto add = [&inputs](WORD vk, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (modifier != 0) {
        add(modifier, 0);
    }
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (modifier != 0) {
        add(modifier, KEYEVENTF_KEYUP);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void typeText(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input[2]{};
        input[0].type = INPUT_KEYBOARD;
        input[0].ki.wScan = c;
        input[0].ki.dwFlags = KEYEVENTF_UNICODE;
        input[1] = input[0];
        input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    }
}

// A click of the left mouse button at the middle of `window`, through the
// system's input queue.
void mouseClick(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT inputs[2]{};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1] = inputs[0];
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

std::wstring widen(const char* text) {
    return std::wstring(text, text + std::strlen(text));
}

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

struct Ended {
    DWORD status = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

// Runs `commandLine` with its standard output and error in pipes of ours,
// hands the process to `started`, and waits (for ChildProcess::kDeadline)
// for it to end. A process that has not ended by then, or that `started`
// gives up on by answering false, is ended at once, with status 0xDEAD.
Ended run(std::wstring commandLine, const std::function<bool(HANDLE)>& started = {}) {
    ChildProcess child(std::move(commandLine));
    Ended result;
    if (!child.started()) {
        return result;
    }
    if (started && !started(child.handle())) {
        result.status = child.wait(0);
    } else {
        result.status = child.wait();
    }
    result.out = child.out();
    result.err = child.err();
    return result;
}

std::wstring thisProgram() {
    std::array<wchar_t, MAX_PATH> path{};
    GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return path.data();
}

// The program's path as Windows sees it: a Unix path is on drive Z:.
std::wstring programPath() {
    std::wstring path;
    for (const char* c = SZEGMENS_EXE; *c != '\0'; ++c) {
        path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    }
    return path.front() == L'\\' ? L"Z:" + path : path;
}

// The accessible object of a control, from the system's accessibility layer.
struct Accessible {
    explicit Accessible(HWND window) {
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object));
    }
    ~Accessible() {
        if (object != nullptr) {
            object->Release();
        }
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    std::wstring get(HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, BSTR*)) {
        if (object == nullptr) {
            return L"<no accessible object>";
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        if ((object->*property)(self, &text) != S_OK || text == nullptr) {
            return L"<none>";
        }
        std::wstring result(text, SysStringLen(text));
        SysFreeString(text);
        return result;
    }
    std::wstring name() { return get(&IAccessible::get_accName); }
    std::wstring description() { return get(&IAccessible::get_accDescription); }

    IAccessible* object = nullptr;
};

// The window's rectangles at 96 DPI, in client pixels, as the layout table
// gives them: Command1 … Command8, Text1, Label1.
struct Control {
    const char* name;
    int id;
    const wchar_t* className;
    RECT rect;
    const wchar_t* text;
    bool tabStop;
};

const std::wstring kLabelText = utf16(texts::kLabelText);

const std::array<Control, 10> kControls{{
    {"Command1", 101, L"Button", {112, 16, 145, 41}, L"a", true},
    {"Command2", 102, L"Button", {200, 80, 233, 105}, L"b", true},
    {"Command3", 103, L"Button", {200, 152, 233, 177}, L"c", true},
    {"Command4", 104, L"Button", {112, 152, 145, 177}, L"d", true},
    {"Command5", 105, L"Button", {32, 152, 65, 177}, L"e", true},
    {"Command6", 106, L"Button", {32, 80, 65, 105}, L"f", true},
    {"Command7", 107, L"Button", {112, 80, 145, 105}, L"g", true},
    {"Command8", 108, L"Button", {200, 200, 233, 225}, L"tp.", true},
    {"Text1", 201, L"Edit", {96, 224, 161, 249}, L"", true},
    {"Label1", 202, L"Static", {96, 264, 177, 281}, kLabelText.c_str(), false},
}};

// Each segment's band: 12 pixels across, centred on its line, exactly as
// long as the line.
const std::array<RECT, 7> kBands{{
    {96, 50, 152, 62},    // a
    {162, 64, 174, 120},  // b
    {162, 136, 174, 192}, // c
    {96, 194, 152, 206},  // d
    {74, 136, 86, 192},   // e
    {74, 64, 86, 120},    // f
    {96, 122, 152, 134},  // g
}};
constexpr RECT kPointBox{176, 208, 185, 217};

// A bitmap of our own to draw into and read back, selected into a memory DC.
class Canvas {
public:
    Canvas(int width, int height)
        : dc_(CreateCompatibleDC(nullptr)) {
        const gdi::WindowDC screen(nullptr);
        bitmap_.reset(CreateCompatibleBitmap(screen.get(), width, height));
        previous_ = SelectObject(dc_, bitmap_.get());
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }

private:
    HDC dc_;
    gdi::Object<HBITMAP> bitmap_;
    HGDIOBJ previous_ = nullptr;
};

// How `label`, a static control on the screen, shows its text, against the
// same text in the same font and colours drawn on one line, unclipped,
// into a memory DC with room all around: "whole" when the label shows
// exactly that, or else what is amiss.
std::string howLabelIsDrawn(HWND label) {
    UpdateWindow(GetParent(label));
    UpdateWindow(label);
    RECT box{};
    GetClientRect(label, &box);
    const int width = box.right;
    const int height = box.bottom;
    const int margin = height; // room for any overhang
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    const std::wstring text = windowText(label);
    const COLORREF background = GetSysColor(COLOR_BTNFACE);

    Canvas unclipped(width + 2 * margin, height + 2 * margin);
    const RECT all{0, 0, width + 2 * margin, height + 2 * margin};
    const gdi::Brush face(CreateSolidBrush(background));
    FillRect(unclipped.dc(), &all, face.get());
    const gdi::Selection selected(unclipped.dc(), font);
    SetTextColor(unclipped.dc(), GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(unclipped.dc(), background);
    TextOutW(unclipped.dc(), margin, margin, text.data(), static_cast<int>(text.size()));
    RECT ink{all.right, all.bottom, -1, -1};
    for (int y = 0; y < all.bottom; ++y) {
        for (int x = 0; x < all.right; ++x) {
            if (GetPixel(unclipped.dc(), x, y) != background) {
                ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                       std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
            }
        }
    }
    if (ink.right < 0) {
        return "no ink drawn";
    }
    if (ink.left < margin || ink.top < margin || ink.right > margin + width ||
        ink.bottom > margin + height) {
        return "cut: its ink spans columns " + std::to_string(ink.left - margin) + " to " +
               std::to_string(ink.right - margin) + " and rows " +
               std::to_string(ink.top - margin) + " to " + std::to_string(ink.bottom - margin) +
               " of a " + std::to_string(width) + "x" + std::to_string(height) + " box";
    }

    Canvas shown(width, height);
    {
        const gdi::WindowDC screen(label);
        BitBlt(shown.dc(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY);
    }
    int differing = 0;
    int firstColumn = width;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(shown.dc(), x, y) != GetPixel(unclipped.dc(), margin + x, margin + y)) {
                ++differing;
                firstColumn = std::min(firstColumn, x);
            }
        }
    }
    if (differing > 0) {
        return std::to_string(differing) + " pixels differ from the unclipped line, from column " +
               std::to_string(firstColumn) + " of " + std::to_string(width);
    }
    return "whole";
}

// Run in a child process started at a given system DPI: whether the label
// is drawn whole there in the font the window chose, whether that font is
// at most 8 points, and whether a pixel larger would have been too large.
int runLabelChild(HANDLE windowMade) {
    Form1 form([](const segments::ControlFailure&) {});
    SetEvent(windowMade);
    form.show(SW_SHOWNORMAL);
    // Wholly on the screen, whose pixels are read: at 192 DPI the window
    // reaches past the display's foot where the layout places it.
    SetWindowPos(form.hwnd(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump(form.hwnd());
    const UINT dpi = GetDpiForWindow(form.hwnd());
    const int eightPoints = MulDiv(8, static_cast<int>(dpi), 72);
    LOGFONTW used{};
    GetObjectW(form.font(), sizeof(used), &used);
    const int size = std::abs(used.lfHeight);
    const std::string drawn = howLabelIsDrawn(form.label1());
    std::string larger = "over 8 points";
    if (size + 1 <= eightPoints) {
        LOGFONTW next = used;
        next.lfHeight += used.lfHeight < 0 ? -1 : 1;
        const gdi::Font font(CreateFontIndirectW(&next));
        SendMessageW(form.label1(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
        larger = howLabelIsDrawn(form.label1()) == "whole" ? "drawn whole too" : "not drawn whole";
        SendMessageW(form.label1(), WM_SETFONT, reinterpret_cast<WPARAM>(form.font()), TRUE);
    }
    std::printf("dpi %u, label drawn %s, font %s 8 points, a pixel larger %s\n", dpi, drawn.c_str(),
                size <= eightPoints ? "at most" : "over", larger.c_str());
    std::printf("font %d px, 8 points %d px\n", size, eightPoints);
    return 0;
}

// Run in a child process started at a system DPI of 192: the window as the
// program opens it there, measured against the 96-DPI layout doubled.
int runAt192DpiChild(HANDLE windowMade) {
    Form1 form([](const segments::ControlFailure&) {});
    SetEvent(windowMade);
    form.show(SW_SHOWNORMAL);
    pump(form.hwnd());
    UpdateWindow(form.hwnd());
    RECT client{};
    GetClientRect(form.hwnd(), &client);
    POINT origin{0, 0};
    ClientToScreen(form.hwnd(), &origin);
    int misplaced = 0;
    for (const Control& control : kControls) {
        const RECT& r = control.rect;
        const RECT doubled{2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom};
        misplaced += childRect(GetDlgItem(form.hwnd(), control.id)) == doubled ? 0 : 1;
    }
    // Each band's corners inside, and the pixels just beyond them outside.
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    const gdi::WindowDC dc(form.hwnd());
    int wrong = 0;
    for (const RECT& band : kBands) {
        const RECT b{2 * band.left, 2 * band.top, 2 * band.right, 2 * band.bottom};
        const std::pair<POINT, COLORREF> probes[] = {
            {{b.left, b.top}, kUnlitPixel},        {{b.right - 1, b.bottom - 1}, kUnlitPixel},
            {{b.left - 1, b.top}, background},     {{b.left, b.top - 1}, background},
            {{b.right, b.bottom - 1}, background}, {{b.right - 1, b.bottom}, background},
        };
        for (const auto& [point, expected] : probes) {
            wrong += GetPixel(dc.get(), point.x, point.y) == expected ? 0 : 1;
        }
    }
    std::printf("dpi %u, client %ldx%ld at %ld,%ld, %d controls misplaced, %d band pixels wrong, "
                "label %s\n",
                GetDpiForWindow(form.hwnd()), client.right, client.bottom, origin.x, origin.y,
                misplaced, wrong, labelTextWidth(form.font()) <= 162 ? "fits" : "too wide");
    return 0;
}

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form1>([](const segments::ControlFailure& failure) {
            ADD_FAILURE() << "control operation failed: " << failure.describe();
        });
        ASSERT_NE(form->hwnd(), nullptr);
        form->show(SW_SHOWNORMAL);
        SetForegroundWindow(form->hwnd());
        ASSERT_TRUE(
            pumpUntil(form->hwnd(), [this] { return GetForegroundWindow() == form->hwnd(); }));
        UpdateWindow(form->hwnd());
    }
    void TearDown() override {
        form.reset();
        pump(nullptr);
    }

    HWND hwnd() const { return form->hwnd(); }

    // What the window shows at (x, y) of its client area, painting done.
    COLORREF pixel(int x, int y) {
        UpdateWindow(hwnd());
        const gdi::WindowDC dc(hwnd());
        return GetPixel(dc.get(), x, y);
    }
    COLORREF centrePixel(std::size_t element) {
        const layout::Point centre = layout::elementCentre(element);
        return pixel(centre.x, centre.y);
    }

    // Presses `row`'s button as the system does for a click.
    void click(std::size_t row) {
        SendMessageW(form->button(row), BM_CLICK, 0, 0);
        pump(hwnd());
    }

    std::wstring focusName() {
        const HWND focus = GetFocus();
        for (const Control& control : kControls) {
            if (focus != nullptr && GetDlgCtrlID(focus) == control.id) {
                return std::wstring(control.name, control.name + std::strlen(control.name));
            }
        }
        return L"<elsewhere>";
    }

    std::unique_ptr<Form1> form;
};

TEST_F(Form1Test, WindowHasItsTitleFrameAndFixedClientArea) {
    EXPECT_EQ(windowText(hwnd()), utf16(texts::kTitle));
    const LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);

    RECT client{};
    GetClientRect(hwnd(), &client);
    EXPECT_EQ(client, (RECT{0, 0, 304, 297}));
    POINT origin{0, 0};
    ClientToScreen(hwnd(), &origin);
    EXPECT_EQ(origin.x, 153);
    EXPECT_EQ(origin.y, 109);

    // The background is the button face, where nothing is drawn.
    EXPECT_EQ(pixel(5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixel(300, 290), GetSysColor(COLOR_BTNFACE));
}

TEST_F(Form1Test, ControlsStandWhereTheLayoutPutsThem) {
    for (const Control& control : kControls) {
        SCOPED_TRACE(control.name);
        const HWND child = GetDlgItem(hwnd(), control.id);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(className(child), control.className);
        EXPECT_EQ(childRect(child), control.rect);
        EXPECT_EQ(windowText(child), control.text);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        EXPECT_EQ((style & WS_TABSTOP) != 0, control.tabStop);
        EXPECT_TRUE(style & WS_VISIBLE);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), form->font());
    }
    // Push buttons; the focused one, Command1 at start, is the default.
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        const LONG style = GetWindowLongW(form->button(row), GWL_STYLE);
        EXPECT_EQ(style & BS_TYPEMASK, row == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)
            << kControls[row].name;
    }
    const LONG edit = GetWindowLongW(form->text1(), GWL_STYLE);
    EXPECT_EQ(edit & (ES_CENTER | ES_RIGHT), ES_LEFT);
    EXPECT_TRUE(edit & ES_AUTOHSCROLL);
    EXPECT_TRUE(GetWindowLongW(form->text1(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetWindowLongW(form->label1(), GWL_STYLE) & SS_TYPEMASK, SS_LEFT);
}

// Asked for another size, the window keeps its client area and every
// control its place; minimised and restored, it is back as it was.
TEST_F(Form1Test, ResizingOrMinimisingMovesNothing) {
    auto places = [this] {
        std::vector<RECT> rects;
        for (const Control& control : kControls) {
            rects.push_back(childRect(GetDlgItem(hwnd(), control.id)));
        }
        RECT client{};
        GetClientRect(hwnd(), &client);
        rects.push_back(client);
        POINT origin{0, 0};
        ClientToScreen(hwnd(), &origin);
        rects.push_back(RECT{origin.x, origin.y, 0, 0});
        return rects;
    };
    const std::vector<RECT> before = places();
    SetWindowPos(hwnd(), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    pump(hwnd());
    EXPECT_EQ(places(), before);
    MoveWindow(hwnd(), 153, 109, 100, 100, TRUE);
    pump(hwnd());
    std::vector<RECT> moved = places();
    moved.back() = before.back();
    EXPECT_EQ(moved, before);
    MoveWindow(hwnd(), 100, 100, 320, 320, TRUE);
    ShowWindow(hwnd(), SW_MINIMIZE);
    pump(hwnd());
    ShowWindow(hwnd(), SW_RESTORE);
    pump(hwnd());
    RECT client{};
    GetClientRect(hwnd(), &client);
    EXPECT_EQ(client, (RECT{0, 0, 304, 297}));
    EXPECT_EQ(centrePixel(0), kUnlitPixel);
}

// The stacking order is the tab order, and the label stands just before
// the value box, which takes its name.
TEST_F(Form1Test, ChildrenAreStackedInFocusOrderWithTheLabelBeforeTheValueBox) {
    std::vector<int> ids;
    for (HWND child = GetWindow(hwnd(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        ids.push_back(GetDlgCtrlID(child));
    }
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 202, 201}));
}

// The message font, at most 8 points, made smaller only as far as the
// label needs to be drawn whole in its box.
TEST_F(Form1Test, FontIsTheMessageFontWithTheLabelDrawnWholeInItsBox) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    LOGFONTW used{};
    ASSERT_TRUE(GetObjectW(form->font(), sizeof(used), &used));
    EXPECT_STREQ(used.lfFaceName, metrics.lfMessageFont.lfFaceName);
    const int largest =
        std::min(static_cast<int>(std::abs(metrics.lfMessageFont.lfHeight)), MulDiv(8, 96, 72));
    EXPECT_LE(std::abs(used.lfHeight), largest);
    EXPECT_EQ(howLabelIsDrawn(form->label1()), "whole");
    if (std::abs(used.lfHeight) < largest) {
        // Stepped down: one pixel larger would not have been drawn whole.
        LOGFONTW larger = used;
        larger.lfHeight += used.lfHeight < 0 ? -1 : 1;
        const gdi::Font font(CreateFontIndirectW(&larger));
        SendMessageW(form->label1(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
        EXPECT_NE(howLabelIsDrawn(form->label1()), "whole");
        SendMessageW(form->label1(), WM_SETFONT, reinterpret_cast<WPARAM>(form->font()), TRUE);
    }
}

// Given less room than the label needs, the font steps down to the largest
// size whose label its static control draws whole in that room, but not
// below 6 points; never above the font's own size or 8 points. Under Wine
// 8, Tahoma at 14 pixels lays the text out in 101 pixels and draws its ink
// two columns further: the room of 101 takes 13 pixels.
TEST_F(Form1Test, FittedFontIsTheLargestWhoseLabelIsDrawnWhole) {
    struct Fit {
        int start; // the font's height, in pixels
        UINT dpi;
        int room;
    };
    const Fit fits[] = {
        {11, 96, 81},   {11, 96, 80},   {11, 96, 74},   {11, 96, 60},   {11, 96, 1},
        {16, 144, 121}, {16, 144, 115}, {16, 144, 105}, {16, 144, 101}, {16, 144, 95},
        {16, 144, 1},   {20, 144, 140}, // over 8 points: 16 pixels at most
    };
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    const HWND label = form->label1();
    for (const Fit& fit : fits) {
        SCOPED_TRACE(std::to_string(fit.start) + " px at " + std::to_string(fit.dpi) + " dpi in " +
                     std::to_string(fit.room));
        LOGFONTW start = metrics.lfMessageFont;
        start.lfHeight = -fit.start;
        const gdi::Font font = fittingFont(start, fit.room, fit.dpi);
        LOGFONTW made{};
        ASSERT_TRUE(GetObjectW(font.get(), sizeof(made), &made));
        EXPECT_STREQ(made.lfFaceName, start.lfFaceName);
        const int height = std::abs(made.lfHeight);
        const int largest = std::min(fit.start, MulDiv(8, static_cast<int>(fit.dpi), 72));
        EXPECT_LE(height, largest);
        // The label as wide as the room and tall enough to show a wrapped
        // line.
        SetWindowPos(label, nullptr, 0, 0, fit.room, 33, SWP_NOMOVE | SWP_NOZORDER);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
        if (height > smallestFontHeight(fit.dpi)) {
            EXPECT_EQ(howLabelIsDrawn(label), "whole");
        } else {
            EXPECT_EQ(height, MulDiv(6, static_cast<int>(fit.dpi), 72));
        }
        if (height < largest) {
            LOGFONTW larger = made;
            larger.lfHeight += made.lfHeight < 0 ? -1 : 1;
            const gdi::Font next(CreateFontIndirectW(&larger));
            SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(next.get()), TRUE);
            EXPECT_NE(howLabelIsDrawn(label), "whole") << "a pixel larger is drawn whole too";
        }
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(form->font()), TRUE);
    }
}

TEST_F(Form1Test, StartsUnlitWithAnEmptyValueBoxAndTheFocusOnCommand1) {
    for (std::size_t element = 0; element < kSegmentCount; ++element) {
        SCOPED_TRACE(element);
        Colour colour = 1;
        ASSERT_TRUE(form->readColour(element, colour));
        EXPECT_EQ(colour, kUnlit);
        EXPECT_EQ(centrePixel(element), kUnlitPixel);
    }
    EXPECT_EQ(windowText(form->text1()), L"");
    EXPECT_EQ(GetFocus(), form->button(0));
}

TEST_F(Form1Test, EachClickRecoloursItsElementAndShowsTheValue) {
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        SCOPED_TRACE(kControls[row].name);
        click(row);
        EXPECT_EQ(windowText(form->text1()), std::to_wstring(1 << row));
        for (std::size_t element = 0; element < kSegmentCount; ++element) {
            EXPECT_EQ(centrePixel(element), element == row ? kLitPixel : kUnlitPixel) << element;
        }
        click(row);
        EXPECT_EQ(windowText(form->text1()), L"0");
        EXPECT_EQ(centrePixel(row), kUnlitPixel);
    }
}

TEST_F(Form1Test, ReadGivesBackExactlyTheValueWrittenAndPaintsItsLow24Bits) {
    struct Case {
        Colour written;
        COLORREF painted;
    };
    // A top byte of 1 would make GDI take the rest as a palette index, 2 as
    // a palette colour: painting must ignore it, storing must keep it.
    const Case cases[] = {
        {kLit, kLitPixel},
        {kUnlit, kUnlitPixel},
        {0xFF00FF00U, kUnlitPixel},
        {0x0100C000U, kLitPixel},
        {0x02123456U, RGB(0x56, 0x34, 0x12)},
        {0x00000000U, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        for (std::size_t element = 0; element < kSegmentCount; ++element) {
            SCOPED_TRACE(testing::Message() << std::hex << c.written << " on element " << element);
            ASSERT_TRUE(form->writeColour(element, c.written));
            Colour read = 1;
            ASSERT_TRUE(form->readColour(element, read));
            EXPECT_EQ(read, c.written);
            EXPECT_EQ(centrePixel(element), c.painted);
        }
    }
}

// Every pixel of the digit: the bands, and background in every gap between
// and around them (the buttons inside the digit left out).
TEST_F(Form1Test, SegmentsAreTwelvePixelBandsExactlyAsLongAsTheirLines) {
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    UpdateWindow(hwnd());
    const gdi::WindowDC dc(hwnd());
    int mismatches = 0;
    for (int y = 44; y < 212; ++y) {
        for (int x = 68; x < 180; ++x) {
            const POINT p{x, y};
            bool onControl = PtInRect(&kPointBox, p) != FALSE; // tested on its own
            for (const Control& control : kControls) {
                onControl = onControl || PtInRect(&control.rect, p);
            }
            if (onControl) {
                continue;
            }
            bool inBand = false;
            for (const RECT& band : kBands) {
                inBand = inBand || PtInRect(&band, p);
            }
            const COLORREF expected = inBand ? kUnlitPixel : background;
            const COLORREF shown = GetPixel(dc.get(), x, y);
            if (shown != expected && ++mismatches <= 10) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << shown
                              << ", not " << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(Form1Test, PointCoversExactlyItsBoxWithAWindowTextOutline) {
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    const COLORREF outline = GetSysColor(COLOR_WINDOWTEXT);
    ASSERT_NE(outline, background);
    ASSERT_TRUE(form->writeColour(7, kLit));
    UpdateWindow(hwnd());
    const gdi::WindowDC dc(hwnd());
    auto at = [&dc](int x, int y) { return GetPixel(dc.get(), x, y); };
    // Nothing outside the box, in a ring two pixels wide.
    for (int y = kPointBox.top - 2; y < kPointBox.bottom + 2; ++y) {
        for (int x = kPointBox.left - 2; x < kPointBox.right + 2; ++x) {
            const POINT p{x, y};
            const COLORREF shown = at(x, y);
            if (!PtInRect(&kPointBox, p)) {
                EXPECT_EQ(shown, background) << x << "," << y;
            } else {
                EXPECT_TRUE(shown == background || shown == outline || shown == kLitPixel)
                    << x << "," << y << ": " << std::hex << shown;
            }
        }
    }
    // Filled in the middle; the outline reaches every side of the box; the
    // box's corners lie outside the circle.
    EXPECT_EQ(at(180, 212), kLitPixel);
    EXPECT_EQ(at(179, 211), kLitPixel);
    EXPECT_EQ(at(180, 208), outline);
    EXPECT_EQ(at(180, 216), outline);
    EXPECT_EQ(at(176, 212), outline);
    EXPECT_EQ(at(184, 212), outline);
    EXPECT_EQ(at(176, 208), background);
    EXPECT_EQ(at(184, 216), background);
}

// Every pen and brush the drawing helpers make goes back to the system: a
// process has room for 65,536 GDI objects, and 34,000 drawings of a segment
// and the point (three objects) would use them up if any stayed.
TEST(Drawing, LeavesNoGdiObjectBehind) {
    const gdi::WindowDC screen(nullptr);
    const std::unique_ptr<std::remove_pointer_t<HDC>, decltype(&DeleteDC)> dc(
        CreateCompatibleDC(screen.get()), &DeleteDC);
    const gdi::Object<HBITMAP> surface(CreateCompatibleBitmap(screen.get(), 304, 297));
    ASSERT_TRUE(dc && surface);
    const gdi::Selection selected(dc.get(), surface.get());
    for (int i = 0; i < 34000; ++i) {
        const Colour colour = i % 2 == 0 ? kLit : kUnlit;
        drawing::drawSegment(dc.get(), static_cast<std::size_t>(i % 7), colour, 96);
        drawing::drawPoint(dc.get(), colour, 96);
    }
    drawing::drawSegment(dc.get(), 3, 0x00654321U, 96);
    drawing::drawPoint(dc.get(), 0x00123456U, 96);
    const layout::Point segment = layout::elementCentre(3);
    const layout::Point point = layout::elementCentre(7);
    EXPECT_EQ(GetPixel(dc.get(), segment.x, segment.y), RGB(0x21, 0x43, 0x65));
    EXPECT_EQ(GetPixel(dc.get(), point.x, point.y), RGB(0x56, 0x34, 0x12));
}

// A colour write asks for the element's rectangle to be repainted, nothing
// else, and that one repaint shows the new colour everywhere on it.
TEST_F(Form1Test, AWriteInvalidatesOnlyItsElementsRectangle) {
    for (std::size_t element = 0; element < kSegmentCount; ++element) {
        SCOPED_TRACE(element);
        const RECT expected = element < 7 ? kBands[element] : kPointBox;
        UpdateWindow(hwnd());
        ASSERT_TRUE(form->writeColour(element, kLit));
        const gdi::Region update(CreateRectRgn(0, 0, 0, 0));
        ASSERT_EQ(GetUpdateRgn(hwnd(), update.get(), FALSE), SIMPLEREGION);
        RECT box{};
        GetRgnBox(update.get(), &box);
        EXPECT_EQ(box, expected);

        UpdateWindow(hwnd());
        if (element < 7) {
            const gdi::WindowDC dc(hwnd());
            for (int y = expected.top; y < expected.bottom; ++y) {
                for (int x = expected.left; x < expected.right; ++x) {
                    ASSERT_EQ(GetPixel(dc.get(), x, y), kLitPixel) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(Form1Test, TabAndShiftTabWalkTheButtonsThenTheValueBoxAndWrap) {
    ASSERT_EQ(focusName(), L"Command1");
    std::vector<std::wstring> forward;
    for (int i = 0; i < 9; ++i) {
        const HWND before = GetFocus();
        sendKey(VK_TAB);
        pumpUntil(hwnd(), [before] { return GetFocus() != before; });
        forward.push_back(focusName());
    }
    EXPECT_EQ(forward, (std::vector<std::wstring>{L"Command2", L"Command3", L"Command4",
                                                  L"Command5", L"Command6", L"Command7",
                                                  L"Command8", L"Text1", L"Command1"}));
    std::vector<std::wstring> backward;
    for (int i = 0; i < 9; ++i) {
        const HWND before = GetFocus();
        sendKey(VK_TAB, VK_SHIFT);
        pumpUntil(hwnd(), [before] { return GetFocus() != before; });
        backward.push_back(focusName());
    }
    EXPECT_EQ(backward, (std::vector<std::wstring>{L"Text1", L"Command8", L"Command7", L"Command6",
                                                   L"Command5", L"Command4", L"Command3",
                                                   L"Command2", L"Command1"}));
}

TEST_F(Form1Test, SpacePressesTheFocusedButton) {
    sendKey(VK_SPACE);
    EXPECT_TRUE(pumpUntil(hwnd(), [this] { return windowText(form->text1()) == L"1"; }))
        << narrow(windowText(form->text1()));
    for (int i = 0; i < 6; ++i) {
        sendKey(VK_TAB);
    }
    EXPECT_TRUE(pumpUntil(hwnd(), [this] { return GetFocus() == form->button(6); }));
    sendKey(VK_SPACE);
    EXPECT_TRUE(pumpUntil(hwnd(), [this] { return windowText(form->text1()) == L"65"; }))
        << narrow(windowText(form->text1()));
    EXPECT_EQ(centrePixel(6), kLitPixel);

    // Enter presses the focused button too, as in every dialog of the
    // system; Esc, which the dialog manager turns into IDCANCEL, does
    // nothing and closes nothing.
    sendKey(VK_RETURN);
    EXPECT_TRUE(pumpUntil(hwnd(), [this] { return windowText(form->text1()) == L"1"; }))
        << narrow(windowText(form->text1()));
    sendKey(VK_ESCAPE);
    sendKey(VK_SPACE); // the mark that Esc has been handled
    EXPECT_TRUE(pumpUntil(hwnd(), [this] { return windowText(form->text1()) == L"65"; }))
        << narrow(windowText(form->text1()));
    EXPECT_NE(form->hwnd(), nullptr);
}

// Enter presses the focused button whichever way the focus came to it: at
// start, after a mouse click and after Tab; that button alone looks the
// default push button.
TEST_F(Form1Test, EnterPressesTheFocusedButtonAtStartAfterAClickAndAfterTab) {
    auto defaultButtons = [this] {
        std::wstring names;
        for (std::size_t row = 0; row < kSegmentCount; ++row) {
            const LONG style = GetWindowLongW(form->button(row), GWL_STYLE);
            if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                names += widen(kControls[row].name);
            }
        }
        return names;
    };
    auto enterShows = [this](const wchar_t* value) {
        sendKey(VK_RETURN);
        return pumpUntil(hwnd(), [this, value] { return windowText(form->text1()) == value; });
    };
    // At start: Command1 (a).
    EXPECT_EQ(defaultButtons(), L"Command1");
    EXPECT_TRUE(enterShows(L"1")) << narrow(windowText(form->text1()));
    // A click on Command3 (c) presses it and gives it the focus.
    mouseClick(form->button(2));
    ASSERT_TRUE(pumpUntil(hwnd(), [this] { return windowText(form->text1()) == L"5"; }))
        << narrow(windowText(form->text1()));
    EXPECT_EQ(focusName(), L"Command3");
    EXPECT_EQ(defaultButtons(), L"Command3");
    EXPECT_TRUE(enterShows(L"1")) << narrow(windowText(form->text1()));
    // Tab on to Command4 (d).
    sendKey(VK_TAB);
    ASSERT_TRUE(pumpUntil(hwnd(), [this] { return GetFocus() == form->button(3); }));
    EXPECT_EQ(defaultButtons(), L"Command4");
    EXPECT_TRUE(enterShows(L"9")) << narrow(windowText(form->text1()));
    // In the value box no button is the default, and Enter presses none.
    SetFocus(form->text1());
    EXPECT_EQ(defaultButtons(), L"");
    sendKey(VK_RETURN);
    sendKey(VK_TAB); // the mark that Enter has been handled: the focus wraps
    ASSERT_TRUE(pumpUntil(hwnd(), [this] { return GetFocus() == form->button(0); }));
    EXPECT_EQ(windowText(form->text1()), L"9");
}

// Deactivated (another window activated) or minimised, then back, the
// window gives the focus back to the control that had it, wherever the
// user had moved it.
TEST_F(Form1Test, FocusReturnsToTheControlThatHadItAfterDeactivationOrMinimising) {
    const HWND other =
        CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPEDWINDOW, 500, 500, 200, 100,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    ShowWindow(other, SW_SHOWNA);
    auto activate = [this](HWND window) {
        SetForegroundWindow(window);
        return pumpUntil(hwnd(), [window] { return GetForegroundWindow() == window; });
    };
    // Two Tabs: Command3; six more: the value box.
    const std::pair<int, const wchar_t*> moves[] = {{2, L"Command3"}, {6, L"Text1"}};
    for (const auto& [tabs, name] : moves) {
        SCOPED_TRACE(narrow(name));
        for (int i = 0; i < tabs; ++i) {
            const HWND before = GetFocus();
            sendKey(VK_TAB);
            ASSERT_TRUE(pumpUntil(hwnd(), [before] { return GetFocus() != before; }));
        }
        ASSERT_EQ(focusName(), name);

        ASSERT_TRUE(activate(other));
        EXPECT_NE(focusName(), name);
        ASSERT_TRUE(activate(hwnd()));
        EXPECT_EQ(focusName(), name) << "after another window was active";

        // Minimised, with another window active meanwhile (under Wine with
        // no window manager, minimising alone keeps the activation).
        ShowWindow(hwnd(), SW_MINIMIZE);
        pump(hwnd());
        ASSERT_TRUE(activate(other));
        EXPECT_NE(focusName(), name);
        ShowWindow(hwnd(), SW_RESTORE);
        ASSERT_TRUE(activate(hwnd()));
        EXPECT_EQ(focusName(), name) << "after minimising";
    }
    DestroyWindow(other);
}

TEST_F(Form1Test, TypedTextStaysUntilTheNextPress) {
    click(0);
    SetFocus(form->text1());
    SendMessageW(form->text1(), EM_SETSEL, 0, -1);
    typeText(L"999");
    EXPECT_TRUE(pumpUntil(hwnd(), [this] { return windowText(form->text1()) == L"999"; }))
        << narrow(windowText(form->text1()));
    // The typed text counts for nothing: a, then b, is 3.
    click(1);
    EXPECT_EQ(windowText(form->text1()), L"3");
}

TEST_F(Form1Test, WriteTextReplacesTheWholeText) {
    SetWindowTextW(form->text1(), L"typed by hand");
    ASSERT_TRUE(form->writeText("127"));
    EXPECT_EQ(windowText(form->text1()), L"127");
    ASSERT_TRUE(form->writeText("\xc3\xa9"));
    EXPECT_EQ(windowText(form->text1()), L"\u00e9");
}

// Closing, by Alt+F4, by the close box's and the system menu's command or
// by WM_CLOSE, with segments lit, ends the message loop at once with
// status 0.
TEST_F(Form1Test, ClosingEndsTheLoopWithStatusZero) {
    const std::pair<const char*, std::function<void(HWND)>> closes[] = {
        {"Alt+F4", [](HWND) { sendKey(VK_F4, VK_MENU); }},
        {"SC_CLOSE", [](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"WM_CLOSE", [](HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }},
    };
    for (const auto& [how, close] : closes) {
        SCOPED_TRACE(how);
        click(0);
        close(hwnd());
        // The program's own loop, which returns WM_QUIT's status.
        const UINT_PTR timeout =
            SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); });
        EXPECT_EQ(runMessageLoop(hwnd()), 0);
        KillTimer(nullptr, timeout);
        EXPECT_EQ(form->hwnd(), nullptr);
        form = std::make_unique<Form1>();
        form->show(SW_SHOWNORMAL);
        SetForegroundWindow(form->hwnd());
        pumpUntil(form->hwnd(), [this] { return GetForegroundWindow() == form->hwnd(); });
    }
}

// The system's accessibility layer names each control; the value box is
// named after its label.
TEST_F(Form1Test, ControlsHaveAccessibleNames) {
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        EXPECT_EQ(Accessible(form->button(row)).name(), kControls[row].text);
    }
    EXPECT_EQ(Accessible(form->text1()).name(), kLabelText);
}

// A button's object as a client in this process gets it: the answer to
// WM_GETOBJECT, its lParam zero-extended as it arrives on 64-bit Windows.
Microsoft::WRL::ComPtr<IAccessible> objectOf(HWND button) {
    const LRESULT answer = SendMessageW(button, WM_GETOBJECT, 0,
                                        static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)));
    Microsoft::WRL::ComPtr<IAccessible> object;
    if (answer > 0) {
        ObjectFromLresult(answer, __uuidof(IAccessible), 0,
                          reinterpret_cast<void**>(object.GetAddressOf()));
    }
    return object;
}

VARIANT childVariant(VARTYPE type, LONG id) {
    VARIANT child{};
    child.vt = type;
    child.lVal = id;
    return child;
}

// What each of the object's own answers gives for `child`: its HRESULTs,
// in the order name, role, state, description, default action, the action.
std::vector<HRESULT> answersFor(IAccessible* object, VARIANT child) {
    std::vector<HRESULT> results;
    BSTR text = nullptr;
    VARIANT value{};
    for (auto property : {&IAccessible::get_accName, &IAccessible::get_accDescription,
                          &IAccessible::get_accDefaultAction}) {
        results.push_back((object->*property)(child, &text));
        SysFreeString(text);
        text = nullptr;
    }
    results.push_back(object->get_accRole(child, &value));
    results.push_back(object->get_accState(child, &value));
    results.push_back(object->accDoDefaultAction(child));
    return results;
}

// Events this thread's hook hears from this process, by kind and window,
// and the state of each state change's object, read as the hook handles it.
class HeardEvents {
public:
    HeardEvents() {
        current_ = this;
        // In context: called inside NotifyWinEvent, as a hook that a
        // screen reader puts into the program's process is.
        hook_ = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE,
                                GetModuleHandleW(nullptr), &HeardEvents::onEvent,
                                GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
    }
    ~HeardEvents() {
        UnhookWinEvent(hook_);
        current_ = nullptr;
    }
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    bool hooked() const { return hook_ != nullptr; }
    // How many of `event` for (window, OBJID_CLIENT, CHILDID_SELF) came
    // since the last count, the events waiting handled first; -1 for any of
    // the kind on another object of the window.
    int count(DWORD event, HWND window) {
        pump(nullptr);
        int n = 0;
        for (const auto& [kind, from, object, child] : heard_) {
            if (kind == event && from == window) {
                n += object == OBJID_CLIENT && child == CHILDID_SELF ? 1 : -100;
            }
        }
        heard_.clear();
        return n < 0 ? -1 : n;
    }
    // The state read while the last state change was handled; -1 if none.
    long lastState() const { return lastState_; }

private:
    static void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                                 DWORD, DWORD) {
        if (current_ == nullptr) {
            return;
        }
        current_->heard_.push_back({event, window, object, child});
        Microsoft::WRL::ComPtr<IAccessible> accessible;
        VARIANT which{};
        VARIANT state{};
        if (event == EVENT_OBJECT_STATECHANGE &&
            SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                                static_cast<DWORD>(child),
                                                accessible.GetAddressOf(), &which)) &&
            accessible->get_accState(which, &state) == S_OK) {
            current_->lastState_ = state.lVal;
        }
    }

    struct Heard {
        DWORD event;
        HWND window;
        LONG object;
        LONG child;
    };
    static inline HeardEvents* current_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Heard> heard_;
    long lastState_ = -1;
};

// Each button's object of the program's own answers for the button alone:
// a check box named by its caption, focusable, focused while it has the
// focus; E_INVALIDARG for any child.
TEST_F(Form1Test, ButtonObjectsAnswerForTheirButtonAndNoChild) {
    const VARIANT self = childVariant(VT_I4, CHILDID_SELF);
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        SCOPED_TRACE(kControls[row].name);
        const auto object = objectOf(form->button(row));
        ASSERT_NE(object, nullptr);
        VARIANT value{};
        ASSERT_EQ(object->get_accRole(self, &value), S_OK);
        EXPECT_EQ(value.lVal, ROLE_SYSTEM_CHECKBUTTON);
        EXPECT_EQ(Accessible(form->button(row)).name(), kControls[row].text);
        ASSERT_EQ(object->get_accState(self, &value), S_OK);
        // Focused: Command1 at start, each after it only once given the focus.
        EXPECT_EQ(value.lVal, STATE_SYSTEM_FOCUSABLE | (row == 0 ? STATE_SYSTEM_FOCUSED : 0));
        SetFocus(form->button(row));
        ASSERT_EQ(object->get_accState(self, &value), S_OK);
        EXPECT_EQ(value.lVal, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
        SetFocus(form->text1());
        ASSERT_EQ(object->get_accState(self, &value), S_OK);
        EXPECT_EQ(value.lVal, STATE_SYSTEM_FOCUSABLE);
        for (const VARIANT& child : {childVariant(VT_I4, 1), childVariant(VT_I4, 8),
                                     childVariant(VT_I4, -1), childVariant(VT_BSTR, 0)}) {
            EXPECT_EQ(answersFor(object.Get(), child), std::vector<HRESULT>(6, E_INVALIDARG))
                << "child " << child.lVal << " of type " << child.vt;
        }
    }
    EXPECT_EQ(windowText(form->text1()), L"") << "a child's default action pressed the button";
}

// The system's object still says whether the button can be used and seen:
// unavailable while the window is disabled (as under the program's message
// box, when a control operation has failed), invisible while hidden; the
// rest of the state is the toggle's own.
TEST_F(Form1Test, ButtonObjectsKeepTheSystemsAvailabilityAndVisibility) {
    const VARIANT self = childVariant(VT_I4, CHILDID_SELF);
    const HWND button = form->button(2);
    const auto object = objectOf(button);
    ASSERT_NE(object, nullptr);
    const auto state = [&] {
        VARIANT value{};
        EXPECT_EQ(object->get_accState(self, &value), S_OK);
        return value.lVal;
    };
    EXPECT_EQ(state() & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE), 0);
    EnableWindow(hwnd(), FALSE);
    EXPECT_NE(state() & STATE_SYSTEM_UNAVAILABLE, 0) << "in a disabled window";
    EnableWindow(hwnd(), TRUE);
    EXPECT_EQ(state() & STATE_SYSTEM_UNAVAILABLE, 0);
    ShowWindow(button, SW_HIDE);
    EXPECT_NE(state() & STATE_SYSTEM_INVISIBLE, 0) << "hidden";
    ShowWindow(button, SW_SHOW);
    ASSERT_TRUE(form->writeColour(2, kLit));
    EXPECT_EQ(state() & ~STATE_SYSTEM_OFFSCREEN, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED);
}

// A caption of any length is the whole name.
TEST_F(Form1Test, ButtonObjectsNameIsTheWholeCaption) {
    const HWND button = form->button(7);
    const std::wstring caption(300, L'\u00e9');
    ASSERT_TRUE(SetWindowTextW(button, caption.c_str()));
    EXPECT_EQ(Accessible(button).name(), caption);
    ASSERT_TRUE(SetWindowTextW(button, kControls[7].text));
    EXPECT_EQ(Accessible(button).name(), kControls[7].text);
}

// Late binding is declined: through the system's object's IDispatch a
// client would be told of a push button.
TEST_F(Form1Test, ButtonObjectsDeclineLateBinding) {
    const auto object = objectOf(form->button(0));
    ASSERT_NE(object, nullptr);
    UINT count = 1;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0U);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(object->GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(info, nullptr);
    wchar_t roleName[] = L"accRole";
    LPOLESTR names[] = {roleName};
    DISPID id = 0;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_NOTIMPL);
    VARIANT child = childVariant(VT_I4, CHILDID_SELF);
    DISPPARAMS parameters{&child, nullptr, 1, 0};
    VARIANT role{};
    EXPECT_EQ(object->Invoke(DISPID_ACC_ROLE, IID_NULL, 0, DISPATCH_PROPERTYGET, &parameters, &role,
                             nullptr, nullptr),
              E_NOTIMPL);
    EXPECT_EQ(role.vt, VT_EMPTY);
}

// A thread whose COM cannot serve the objects (multithreaded already) gets
// none, and the window does not try again on later queries.
TEST(Form1ButtonObject, NoneWhereComCannotBeHadAndNoSecondTry) {
    std::thread([] {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        {
            Form1 form([](const segments::ControlFailure& failure) {
                ADD_FAILURE() << failure.describe();
            });
            ASSERT_NE(form.hwnd(), nullptr);
            EXPECT_EQ(objectOf(form.button(0)), nullptr);
            // Now an apartment would serve; the window has given up.
            CoUninitialize();
            ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
            EXPECT_EQ(objectOf(form.button(0)), nullptr);
            EXPECT_EQ(objectOf(form.button(5)), nullptr);
        }
        pump(nullptr);
        CoUninitialize();
    }).join();
}

// Checked, described and acted on by the same rule of what counts as lit
// as the press uses, after every colour write; a write that changes that
// state raises one state change for the button, once the state has
// changed (a hook called inside the event reads the new one), and one that
// does not, none. Every write of the value box's text raises a value
// change.
TEST_F(Form1Test, ButtonObjectsFollowEveryColourWriteWithOneStateChange) {
    HeardEvents events;
    ASSERT_TRUE(events.hooked());
    const VARIANT self = childVariant(VT_I4, CHILDID_SELF);
    struct Write {
        Colour colour;
        bool lit;
        int changes;
    };
    const Write writes[] = {{kLit, true, 1},        {kLit, true, 0},    {0xFF00FF00U, true, 0},
                            {kUnlit, false, 1},     {kUnlit, false, 0}, {0U, true, 1},
                            {0x0100C000U, true, 0}, {kUnlit, false, 1}};
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        const auto object = objectOf(form->button(row));
        ASSERT_NE(object, nullptr);
        for (const Write& write : writes) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << write.colour << " on " << kControls[row].name);
            ASSERT_TRUE(form->writeColour(row, write.colour));
            EXPECT_EQ(events.count(EVENT_OBJECT_STATECHANGE, form->button(row)), write.changes);
            if (write.changes > 0) {
                EXPECT_EQ((events.lastState() & STATE_SYSTEM_CHECKED) != 0, write.lit)
                    << "read as the event was handled";
            }
            VARIANT state{};
            ASSERT_EQ(object->get_accState(self, &state), S_OK);
            EXPECT_EQ((state.lVal & STATE_SYSTEM_CHECKED) != 0, write.lit);
            EXPECT_EQ(Accessible(form->button(row)).description(),
                      utf16(write.lit ? texts::kLitDescription : texts::kUnlitDescription));
            EXPECT_EQ(Accessible(form->button(row)).get(&IAccessible::get_accDefaultAction),
                      utf16(write.lit ? texts::kUncheckAction : texts::kCheckAction));
        }
    }
    for (const char* text : {"1", "1", "255", ""}) {
        ASSERT_TRUE(form->writeText(text));
        EXPECT_GE(events.count(EVENT_OBJECT_VALUECHANGE, form->text1()), 1) << text;
    }
    for (HWND button : {form->button(0), form->button(7)}) {
        EXPECT_EQ(events.count(EVENT_OBJECT_STATECHANGE, button), 0);
    }
}

// The default action presses the button as a click does, once the call
// has returned; while the window is disabled, as it is under the program's
// message box, it presses nothing, as a click would not.
TEST_F(Form1Test, ButtonObjectsDefaultActionPressesTheButton) {
    const VARIANT self = childVariant(VT_I4, CHILDID_SELF);
    EnableWindow(hwnd(), FALSE);
    EXPECT_EQ(objectOf(form->button(0))->accDoDefaultAction(self), E_FAIL);
    pump(hwnd());
    EnableWindow(hwnd(), TRUE);
    EXPECT_EQ(windowText(form->text1()), L"");
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        SCOPED_TRACE(kControls[row].name);
        const auto object = objectOf(form->button(row));
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->accDoDefaultAction(self), S_OK);
        EXPECT_TRUE(pumpUntil(hwnd(), [this, row] {
            return windowText(form->text1()) == std::to_wstring(1 << row);
        })) << narrow(windowText(form->text1()));
        EXPECT_EQ(centrePixel(row), kLitPixel);
        ASSERT_EQ(object->accDoDefaultAction(self), S_OK);
        EXPECT_TRUE(pumpUntil(hwnd(), [this] { return windowText(form->text1()) == L"0"; }));
        EXPECT_EQ(centrePixel(row), kUnlitPixel);
    }
}

// UI Automation's root object (uiautomationcore.h's UiaRootObjectId).
constexpr LONG kUiaRootObjectId = -25;

// Only the button's client object is the program's own; every other
// object, UI Automation's root too, is left to the button. Asked again,
// the window hands out the same object.
TEST_F(Form1Test, ButtonObjectIsOnlyTheClientAndOneObjectPerButton) {
    const HWND button = form->button(3);
    for (const LONG id :
         {static_cast<LONG>(OBJID_WINDOW), kUiaRootObjectId, static_cast<LONG>(OBJID_CARET), 1L}) {
        EXPECT_EQ(
            SendMessageW(button, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(id))), 0)
            << id;
    }
    const auto first = objectOf(button);
    const auto again = objectOf(button);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    Microsoft::WRL::ComPtr<IUnknown> a;
    Microsoft::WRL::ComPtr<IUnknown> b;
    first.As(&a);
    again.As(&b);
    EXPECT_EQ(a.Get(), b.Get());
    // Sign-extended, as a 32-bit sender's, it is the same object.
    const LRESULT answer = SendMessageW(button, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    Microsoft::WRL::ComPtr<IUnknown> c;
    ASSERT_GT(answer, 0);
    ObjectFromLresult(answer, IID_IUnknown, 0, reinterpret_cast<void**>(c.GetAddressOf()));
    EXPECT_EQ(a.Get(), c.Get());
    Microsoft::WRL::ComPtr<IOleWindow> window;
    ASSERT_EQ(first.As(&window), S_OK);
    HWND found = nullptr;
    EXPECT_EQ(window->GetWindow(&found), S_OK);
    EXPECT_EQ(found, button);
}

// An object's references, read without changing them.
ULONG referencesOf(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// The window keeps one reference to each object, whoever asks how often,
// and lets go of it when the window goes; the object is disconnected then:
// a client still holding it is answered RPC_E_DISCONNECTED.
TEST(Form1ButtonObject, IsKeptOnceAndDisconnectedWhenTheWindowGoes) {
    std::array<Microsoft::WRL::ComPtr<IAccessible>, kSegmentCount> objects;
    std::array<ULONG, kSegmentCount> held{};
    {
        Form1 form(
            [](const segments::ControlFailure& failure) { ADD_FAILURE() << failure.describe(); });
        ASSERT_NE(form.hwnd(), nullptr);
        for (std::size_t row = 0; row < kSegmentCount; ++row) {
            objects[row] = objectOf(form.button(row));
            ASSERT_NE(objects[row], nullptr);
            held[row] = referencesOf(objects[row].Get());
            for (int i = 0; i < 3; ++i) {
                EXPECT_NE(objectOf(form.button(row)), nullptr);
            }
            EXPECT_EQ(referencesOf(objects[row].Get()), held[row]) << row;
        }
    }
    pump(nullptr);
    const VARIANT self = childVariant(VT_I4, CHILDID_SELF);
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        IAccessible* object = objects[row].Get();
        EXPECT_EQ(referencesOf(object), held[row] - 1) << row;
        EXPECT_EQ(answersFor(object, self), std::vector<HRESULT>(6, RPC_E_DISCONNECTED));
        Microsoft::WRL::ComPtr<IDispatch> parent;
        EXPECT_EQ(object->get_accParent(parent.GetAddressOf()), RPC_E_DISCONNECTED);
        LONG x = 0;
        EXPECT_EQ(object->accLocation(&x, &x, &x, &x, self), RPC_E_DISCONNECTED);
        Microsoft::WRL::ComPtr<IOleWindow> window;
        ASSERT_EQ(objects[row].As(&window), S_OK);
        HWND found = nullptr;
        EXPECT_EQ(window->GetWindow(&found), RPC_E_DISCONNECTED);
    }
}

// A WM_DPICHANGED to 192 DPI doubles the client area, every control, the
// pens and the point, and the font follows.
TEST_F(Form1Test, FollowsADpiChangeTo192) {
    LOGFONTW before{};
    ASSERT_TRUE(GetObjectW(form->font(), sizeof(before), &before));

    RECT suggested{306, 218, 306 + 608, 218 + 594};
    AdjustWindowRectExForDpi(&suggested, Form1::kStyle, FALSE, Form1::kExStyle, 192);
    SendMessageW(hwnd(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    pump(hwnd());
    EXPECT_EQ(form->dpi(), 192U);

    RECT client{};
    GetClientRect(hwnd(), &client);
    EXPECT_EQ(client, (RECT{0, 0, 608, 594}));
    for (const Control& control : kControls) {
        const RECT& r = control.rect;
        EXPECT_EQ(childRect(GetDlgItem(hwnd(), control.id)),
                  (RECT{2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom}))
            << control.name;
    }
    LOGFONTW after{};
    ASSERT_TRUE(GetObjectW(form->font(), sizeof(after), &after));
    EXPECT_GT(std::abs(after.lfHeight), std::abs(before.lfHeight));
    EXPECT_LE(labelTextWidth(form->font()), 162);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(form->label1(), WM_GETFONT, 0, 0)),
              form->font());

    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    UpdateWindow(hwnd());
    const gdi::WindowDC dc(hwnd());
    for (std::size_t line = 0; line < kBands.size(); ++line) {
        SCOPED_TRACE(line);
        const RECT band{2 * kBands[line].left, 2 * kBands[line].top, 2 * kBands[line].right,
                        2 * kBands[line].bottom};
        // Inside: the four corners; outside: the pixels just beyond them.
        EXPECT_EQ(GetPixel(dc.get(), band.left, band.top), kUnlitPixel);
        EXPECT_EQ(GetPixel(dc.get(), band.right - 1, band.bottom - 1), kUnlitPixel);
        EXPECT_EQ(GetPixel(dc.get(), band.left - 1, band.top), background);
        EXPECT_EQ(GetPixel(dc.get(), band.left, band.top - 1), background);
        EXPECT_EQ(GetPixel(dc.get(), band.right, band.bottom - 1), background);
        EXPECT_EQ(GetPixel(dc.get(), band.right - 1, band.bottom), background);
    }
    // The point's box is 18 × 18 pixels from 352, 416, its outline two
    // pixels wide; down its middle column:
    const COLORREF outline = GetSysColor(COLOR_WINDOWTEXT);
    const std::pair<int, COLORREF> column[] = {
        {415, background},  {416, outline}, {417, outline}, {418, kUnlitPixel},
        {431, kUnlitPixel}, {432, outline}, {433, outline}, {434, background},
    };
    for (const auto& [y, expected] : column) {
        EXPECT_EQ(GetPixel(dc.get(), 361, y), expected) << "361," << y;
    }
}

// Wine takes the system DPI from the registry as a process starts: set it
// to 192 for one child, and put it back once the child has its window.
class SystemDpi {
public:
    explicit SystemDpi(DWORD dpi) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
        DWORD size = sizeof(old_);
        hadOld_ = RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS;
        RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                       sizeof(dpi));
    }
    void restore() {
        if (key_ == nullptr) {
            return;
        }
        if (hadOld_) {
            RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                           sizeof(old_));
        } else {
            RegDeleteValueW(key_, L"LogPixels");
        }
        RegCloseKey(key_);
        key_ = nullptr;
    }
    ~SystemDpi() { restore(); }
    SystemDpi(const SystemDpi&) = delete;
    SystemDpi& operator=(const SystemDpi&) = delete;

private:
    HKEY key_ = nullptr;
    DWORD old_ = 0;
    bool hadOld_ = false;
};

// Runs this program with the option given and the handle of an event it
// sets once it has its window, at the system DPI given, which is put back
// as soon as the child has its window, or when it is not made in time.
void runAtSystemDpi(DWORD dpi, const wchar_t* option, Ended& child) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const HANDLE windowMade = CreateEventW(&inherit, TRUE, FALSE, nullptr);
    ASSERT_NE(windowMade, nullptr);
    SystemDpi systemDpi(dpi);
    child = run(L"\"" + thisProgram() + L"\" " + option + L" " +
                    std::to_wstring(reinterpret_cast<std::uintptr_t>(windowMade)),
                [&systemDpi, windowMade](HANDLE) {
                    const bool made =
                        WaitForSingleObject(windowMade, ChildProcess::kDeadline) == WAIT_OBJECT_0;
                    systemDpi.restore();
                    return made;
                });
    CloseHandle(windowMade);
}

TEST(Form1AtSystemDpi, OpensAt192DpiWithEverythingDoubled) {
    Ended child;
    ASSERT_NO_FATAL_FAILURE(runAtSystemDpi(192, L"--at-192-dpi-child", child));
    EXPECT_EQ(child.status, 0U);
    EXPECT_EQ(child.out, "dpi 192, client 608x594 at 306,218, 0 controls misplaced, 0 band pixels "
                         "wrong, label fits\n");
}

// At each system DPI, from 100 % to 200 % in the steps Windows offers,
// the label shows its whole text on one line in the largest font up to
// 8 points that allows it.
TEST(Form1AtSystemDpi, DrawsTheLabelWholeInTheLargestFontThatFits) {
    for (const UINT dpi : {96U, 120U, 144U, 168U, 192U}) {
        SCOPED_TRACE(dpi);
        Ended child;
        ASSERT_NO_FATAL_FAILURE(runAtSystemDpi(dpi, L"--label-child", child));
        EXPECT_EQ(child.status, 0U);
        const std::size_t end = child.out.find('\n');
        const std::string verdict = child.out.substr(0, end);
        const std::string start = "dpi " + std::to_string(dpi) +
                                  ", label drawn whole, font at most 8 points, a pixel larger ";
        EXPECT_TRUE(verdict == start + "over 8 points" || verdict == start + "not drawn whole")
            << verdict;
        std::printf("dpi %u: %s", dpi,
                    end == std::string::npos ? "\n" : child.out.c_str() + end + 1);
    }
}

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

TEST(Program, RefusesAnyArgumentWithStatus2BeforeAWindowOpens) {
    for (const wchar_t* arguments : {L"x", L"\"\"", L"-stylesheet Z:\\etc\\passwd"}) {
        SCOPED_TRACE(narrow(arguments));
        const Ended program = run(L"\"" + programPath() + L"\" " + arguments);
        EXPECT_EQ(program.status, 2U);
        EXPECT_EQ(program.err, "szegmens: takes no arguments\n");
        EXPECT_EQ(program.out, "");
    }
}

// A copy of the program in a folder of its own, gone with its folder at
// the end: the folder's name has spaces, accents and a CJK character.
class ProgramCopy {
public:
    ProgramCopy() {
        std::array<wchar_t, MAX_PATH> temp{};
        GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
        folder_ = temp.data() + std::wstring(L"\u00daj mappa \u0151 \u0171 \u4e2d ") +
                  std::to_wstring(GetCurrentProcessId());
        path_ = folder_ + L"\\szegmens.exe";
        made_ = CreateDirectoryW(folder_.c_str(), nullptr) != FALSE &&
                CopyFileW(programPath().c_str(), path_.c_str(), TRUE) != FALSE;
    }
    ~ProgramCopy() {
        DeleteFileW(path_.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    bool made() const { return made_; }
    const std::wstring& path() const { return path_; }

private:
    std::wstring folder_;
    std::wstring path_;
    bool made_ = false;
};

// Started as CreateProcessW starts a program it is given by name alone, or
// as a launcher that does not quote its path does: that path, unquoted, as
// the whole command line. The program opens its window; with an argument
// after the path it refuses, as ever.
TEST(Program, StartedByItsUnquotedPathWithSpacesOpensAndAnArgumentAfterItIsRefused) {
    const ProgramCopy copy;
    ASSERT_TRUE(copy.made()) << narrow(copy.path());
    ASSERT_NE(copy.path().find(L' '), std::wstring::npos);
    {
        ChildProcess program(copy.path(), true, 0, copy.path());
        ASSERT_TRUE(program.started());
        const HWND form =
            waitForVisibleWindow(program.handle(), Form1::kClassName, ChildProcess::kDeadline);
        EXPECT_NE(form, nullptr) << "no window";
        if (form != nullptr) {
            PostMessageW(form, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(program.wait(), 0U);
        EXPECT_EQ(program.err(), "");
    }
    {
        ChildProcess program(copy.path() + L" x", true, 0, copy.path());
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.wait(), 2U);
        EXPECT_EQ(program.err(), "szegmens: takes no arguments\n");
    }
}

// The modules loaded in another process, by their names in lower case.
std::vector<std::wstring> modulesOf(HANDLE process) {
    std::array<HMODULE, 512> modules{};
    DWORD needed = 0;
    std::vector<std::wstring> names;
    if (!K32EnumProcessModules(process, modules.data(), sizeof(modules), &needed)) {
        return names;
    }
    for (std::size_t i = 0; i < needed / sizeof(HMODULE) && i < modules.size(); ++i) {
        std::array<wchar_t, MAX_PATH> name{};
        K32GetModuleBaseNameW(process, modules[i], name.data(), static_cast<DWORD>(name.size()));
        std::wstring lower = name.data();
        for (wchar_t& c : lower) {
            c = static_cast<wchar_t>(std::towlower(c));
        }
        names.push_back(lower);
    }
    return names;
}

bool holds(const std::vector<std::wstring>& names, const wchar_t* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// COM and oleacc stay out of the program until an accessibility client
// asks one of its buttons for its object. (Under Wine, ole32 itself comes in with the X11 driver.)
TEST(Program, LoadsComOnlyWhenAnAccessibilityClientAsks) {
    std::vector<std::wstring> before;
    std::vector<std::wstring> after;
    HWND form = nullptr;
    const Ended program = run(L"\"" + programPath() + L"\"", [&](HANDLE process) {
        form = waitForVisibleWindow(process, Form1::kClassName, ChildProcess::kDeadline);
        if (form == nullptr) {
            return false;
        }
        before = modulesOf(process);
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(GetWindow(form, GW_CHILD), WM_GETOBJECT, 0,
                            static_cast<LPARAM>(OBJID_CLIENT), SMTO_ABORTIFHUNG,
                            ChildProcess::kDeadline, &answer);
        after = modulesOf(process);
        PostMessageW(form, WM_CLOSE, 0, 0);
        return true;
    });
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(holds(before, L"user32.dll"));
    EXPECT_FALSE(holds(before, L"oleacc.dll"));
    EXPECT_FALSE(holds(before, L"oleaut32.dll"));
    EXPECT_FALSE(holds(before, L"shell32.dll"));
    EXPECT_TRUE(holds(after, L"ole32.dll"));
    EXPECT_TRUE(holds(after, L"oleacc.dll"));
    EXPECT_EQ(program.status, 0U);
}

// With no console to attach to and no standard error, the refusal is said
// in a message box; still no window of the program's own opens. The child
// is ended at once if the box does not come.
TEST(Program, RefusesAnArgumentInAMessageBoxWhenItHasNoConsole) {
    ChildProcess program(L"\"" + programPath() + L"\" x", false, DETACHED_PROCESS);
    ASSERT_TRUE(program.started());
    bool formSeen = false;
    const HWND box = waitForVisibleWindow(
        program.handle(), L"#32770", ChildProcess::kDeadline, [&formSeen](HWND window) {
            formSeen = formSeen || className(window) == Form1::kClassName;
        });
    ASSERT_NE(box, nullptr);
    std::wstring texts;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (className(child) == L"Static") {
            texts += windowText(child);
        }
    }
    EXPECT_EQ(texts, L"szegmens takes no arguments.");
    EXPECT_EQ(windowText(box), L"szegmens");
    EXPECT_FALSE(formSeen);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.wait(), 2U);
}

} // namespace

int main(int argc, char** argv) {
    // As an accessibility client is: the window's objects come through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc == 3 && std::strcmp(argv[1], "--failing-child") == 0) {
        return runFailingChild(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--label-child") == 0) {
        _setmode(_fileno(stdout), _O_BINARY);
        return runLabelChild(reinterpret_cast<HANDLE>(
            static_cast<std::uintptr_t>(std::strtoull(argv[2], nullptr, 10))));
    }
    if (argc == 3 && std::strcmp(argv[1], "--at-192-dpi-child") == 0) {
        _setmode(_fileno(stdout), _O_BINARY);
        return runAt192DpiChild(reinterpret_cast<HANDLE>(
            static_cast<std::uintptr_t>(std::strtoull(argv[2], nullptr, 10))));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
