#pragma once

// What the tests of Form1 in this process share: the colours its pixels
// are read against, the layout's rectangles at 96 DPI, and the fixture of
// one shown window, the foreground one.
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

inline const std::wstring kLabelText = utf16(texts::kLabelText);

inline const std::array<Control, 10> kControls{{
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
inline const std::array<RECT, 7> kBands{{
    {96, 50, 152, 62},    // a
    {162, 64, 174, 120},  // b
    {162, 136, 174, 192}, // c
    {96, 194, 152, 206},  // d
    {74, 136, 86, 192},   // e
    {74, 64, 86, 120},    // f
    {96, 122, 152, 134},  // g
}};
constexpr RECT kPointBox{176, 208, 185, 217};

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
