#pragma once

// What the tests of Form1 in this process share: the colours its pixels
// are read against, the layout table's rectangles in pixels at 96 DPI, and
// the fixture of one shown window, the foreground one.
#include "form1.h"
#include "gdi.h"
#include "input.h"
#include "layout.h"
#include "messagepump.h"
#include "processwindows.h"
#include "segmenttable.h"
#include "texts.h"
#include "utf16.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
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

constexpr COLORREF kUnlitPixel = RGB(0, 255, 0);
constexpr COLORREF kLitPixel = RGB(0, 192, 0);

// A child's rectangle in its parent's client coordinates.
inline RECT childRect(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

inline std::string narrow(const std::wstring& wide) {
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

inline std::wstring widen(const char* text) {
    return std::wstring(text, text + std::strlen(text));
}

// A box of the layout table in pixels at 96 DPI, fifteen twips a pixel:
// left and top inclusive, right and bottom exclusive.
inline RECT pixelRect(const layout::Box& twips) {
    const layout::Box box = layout::toPixels(twips);
    return {box.left, box.top, box.left + box.width, box.top + box.height};
}

// The client area where it stands on the screen, and its own rectangle.
inline const RECT kClientOnScreen = pixelRect(layout::kClient);
inline const RECT kClientRect{0, 0, kClientOnScreen.right - kClientOnScreen.left,
                              kClientOnScreen.bottom - kClientOnScreen.top};

// The window's controls, each at its rectangle of the layout table in
// client pixels at 96 DPI: Command1 … Command8, Text1, Label1.
struct Control {
    const char* name;
    int id;
    const wchar_t* className;
    RECT rect;
    const wchar_t* text;
    bool tabStop;
};

inline const std::wstring kLabelText = utf16(texts::kLabelText);

inline const std::array<Control, 10> kControls{{
    {"Command1", 101, L"Button", pixelRect(layout::kButtons[0]), L"a", true},
    {"Command2", 102, L"Button", pixelRect(layout::kButtons[1]), L"b", true},
    {"Command3", 103, L"Button", pixelRect(layout::kButtons[2]), L"c", true},
    {"Command4", 104, L"Button", pixelRect(layout::kButtons[3]), L"d", true},
    {"Command5", 105, L"Button", pixelRect(layout::kButtons[4]), L"e", true},
    {"Command6", 106, L"Button", pixelRect(layout::kButtons[5]), L"f", true},
    {"Command7", 107, L"Button", pixelRect(layout::kButtons[6]), L"g", true},
    {"Command8", 108, L"Button", pixelRect(layout::kButtons[7]), L"tp.", true},
    {"Text1", 201, L"Edit", pixelRect(layout::kText1), L"", true},
    {"Label1", 202, L"Static", pixelRect(layout::kLabel1), kLabelText.c_str(), false},
}};

// Each segment's band at 96 DPI: as many pixels across as the pen is wide,
// centred on its line, exactly as long as the line; a … g.
inline const std::array<RECT, 7> kBands = [] {
    std::array<RECT, 7> bands{};
    const int pen = layout::kLinePenWidth;
    for (std::size_t line = 0; line < bands.size(); ++line) {
        const layout::Segment s = layout::toPixels(layout::kLines.at(line));
        const RECT along{std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2),
                         std::max(s.y1, s.y2)};
        bands[line] = s.y1 == s.y2
                          ? RECT{along.left, s.y1 - pen / 2, along.right, s.y1 - pen / 2 + pen}
                          : RECT{s.x1 - pen / 2, along.top, s.x1 - pen / 2 + pen, along.bottom};
    }
    return bands;
}();
// The point's square box.
inline const RECT kPointBox = pixelRect(layout::kShape1);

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

    // Where the focus goes on each of nine presses of Tab, or of Shift+Tab
    // with VK_SHIFT given: one round of the window's stops. A press that
    // moves nothing ends the walk.
    std::vector<std::wstring> tabWalk(WORD modifier = 0) {
        std::vector<std::wstring> names;
        for (int i = 0; i < 9; ++i) {
            const HWND before = GetFocus();
            sendKey(VK_TAB, modifier);
            if (!pumpUntil(hwnd(), [before] { return GetFocus() != before; })) {
                names.push_back(L"<not moved>");
                break;
            }
            names.push_back(focusName());
        }
        return names;
    }

    std::unique_ptr<Form1> form;
};

// One round of Tab from Command1, and of Shift+Tab: the buttons in the rows
// of the segment table, then the value box, and round.
inline const std::vector<std::wstring> kTabRound{L"Command2", L"Command3", L"Command4",
                                                 L"Command5", L"Command6", L"Command7",
                                                 L"Command8", L"Text1",    L"Command1"};
inline const std::vector<std::wstring> kShiftTabRound{L"Text1",    L"Command8", L"Command7",
                                                      L"Command6", L"Command5", L"Command4",
                                                      L"Command3", L"Command2", L"Command1"};
