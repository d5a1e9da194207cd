// Form1 on Win32, in this process: its window, the controls' places, its
// pixels read back with GetPixel, the regions a write repaints, keys and
// clicks through the input queue (Tab and Shift+Tab, Space, and Enter at
// start, after a click and after Tab), the focus kept across deactivation
// and minimising, typed text, the control operations and its end. Its
// buttons' accessible objects, its font, its drawing and DPI, and the
// program as a process each have a file of their own beside this one.
#include "accessible.h"
#include "form1test.h"
#include "input.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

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
    EXPECT_EQ(client, kClientRect);
    POINT origin{0, 0};
    ClientToScreen(hwnd(), &origin);
    EXPECT_EQ(origin.x, kClientOnScreen.left);
    EXPECT_EQ(origin.y, kClientOnScreen.top);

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
    MoveWindow(hwnd(), kClientOnScreen.left, kClientOnScreen.top, 100, 100, TRUE);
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
    EXPECT_EQ(client, kClientRect);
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
    EXPECT_EQ(tabWalk(), kTabRound);
    EXPECT_EQ(tabWalk(VK_SHIFT), kShiftTabRound);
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

// A button's pixels that lie at least OUTER and less than INNER pixels in
// from its nearest edge, row by row. At 96 DPI its frame is the outer three
// (moved in by one on the default push button), the focus rectangle runs
// three in, and the caption stands further in than five.
std::vector<COLORREF> buttonRing(HWND button, int outer, int inner) {
    UpdateWindow(button);
    RECT face{};
    GetClientRect(button, &face);
    const int width = face.right;
    const int height = face.bottom;
    const gdi::WindowDC dc(button);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int in = std::min({x, y, width - 1 - x, height - 1 - y});
            if (in >= outer && in < inner) {
                pixels.push_back(GetPixel(dc.get(), x, y));
            }
        }
    }
    return pixels;
}

// Only the button with the focus holds the focus state and shows it: after
// Tab, after a click on another button or in the value box, and while the
// window is inactive and once it is active again, every other button is
// as Command8 is, which never has the focus: no BST_FOCUS, and drawn
// pixel for pixel as it is around its caption, with neither the focus
// rectangle nor the default frame.
TEST_F(Form1Test, OnlyTheFocusedButtonHasTheFocusStateAndRectangle) {
    const HWND never = form->button(7);
    const std::vector<COLORREF> plainBand = buttonRing(never, 3, 5);
    const std::vector<COLORREF> plainBorder = buttonRing(never, 0, 5);
    ASSERT_FALSE(plainBand.empty());
    auto expectFocusShownBy = [&](HWND focused) {
        EXPECT_EQ(GetFocus(), focused);
        for (std::size_t row = 0; row < kSegmentCount; ++row) {
            SCOPED_TRACE(kControls[row].name);
            const HWND button = form->button(row);
            const bool state = (SendMessageW(button, BM_GETSTATE, 0, 0) & BST_FOCUS) != 0;
            EXPECT_EQ(state, button == focused);
            if (button == focused) {
                EXPECT_NE(buttonRing(button, 3, 5), plainBand) << "no focus rectangle";
            } else {
                EXPECT_EQ(buttonRing(button, 0, 5), plainBorder) << "drawn as if focused";
            }
        }
    };
    auto activate = [this](HWND window) {
        SetForegroundWindow(window);
        return pumpUntil(hwnd(), [window] { return GetForegroundWindow() == window; });
    };
    {
        SCOPED_TRACE("at start");
        expectFocusShownBy(form->button(0));
    }
    {
        SCOPED_TRACE("after Tab");
        sendKey(VK_TAB);
        ASSERT_TRUE(pumpUntil(hwnd(), [this] { return GetFocus() == form->button(1); }));
        expectFocusShownBy(form->button(1));
    }
    {
        SCOPED_TRACE("after a click on Command5");
        mouseClick(form->button(4));
        ASSERT_TRUE(pumpUntil(hwnd(), [this] { return GetFocus() == form->button(4); }));
        expectFocusShownBy(form->button(4));
    }
    const HWND other =
        CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPEDWINDOW, 500, 500, 200, 100,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    ShowWindow(other, SW_SHOWNA);
    {
        SCOPED_TRACE("with another window active");
        ASSERT_TRUE(activate(other));
        expectFocusShownBy(other);
    }
    {
        SCOPED_TRACE("active again");
        ASSERT_TRUE(activate(hwnd()));
        expectFocusShownBy(form->button(4));
    }
    DestroyWindow(other);
    {
        SCOPED_TRACE("after a click in the value box");
        mouseClick(form->text1());
        ASSERT_TRUE(pumpUntil(hwnd(), [this] { return GetFocus() == form->text1(); }));
        expectFocusShownBy(form->text1());
    }
    {
        SCOPED_TRACE("after Tab from the value box");
        sendKey(VK_TAB);
        ASSERT_TRUE(pumpUntil(hwnd(), [this] { return GetFocus() == form->button(0); }));
        expectFocusShownBy(form->button(0));
    }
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

} // namespace
