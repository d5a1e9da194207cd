// Form1 at another DPI: following a WM_DPICHANGED to 192 in this process,
// and keeping its Tab order through a change to each DPI from 96 to 192;
// and, in child processes in a Wine session started at a system DPI
// (system_dpi.sh), the window opened at 192 and the label at each system
// DPI from 96 to 192: the child reads the label's pixels off the screen
// and compares them with the same text, font and colours drawn on one line
// into a memory DC with room all around (labeldrawing.h). No ink may fall
// outside the box, and every pixel must match. Outside system_dpi.sh those
// two tests skip.
#include "childrun.h"
#include "dialogfont.h"
#include "form1test.h"
#include "labeldrawing.h"
#include "win32layout.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <utility>

namespace {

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

HANDLE handleFrom(const char* argument) {
    return reinterpret_cast<HANDLE>(
        static_cast<std::uintptr_t>(std::strtoull(argument, nullptr, 10)));
}

const ChildEntry labelChild("--label-child", [](const char* argument) {
    _setmode(_fileno(stdout), _O_BINARY);
    return runLabelChild(handleFrom(argument));
});
const ChildEntry at192DpiChild("--at-192-dpi-child", [](const char* argument) {
    _setmode(_fileno(stdout), _O_BINARY);
    return runAt192DpiChild(handleFrom(argument));
});

// A WM_DPICHANGED to 192 DPI doubles the client area, every control, the
// pens and the point, and the font follows.
TEST_F(Form1Test, FollowsADpiChangeTo192) {
    LOGFONTW before{};
    ASSERT_TRUE(GetObjectW(form->font(), sizeof(before), &before));

    const RECT& at96 = kClientOnScreen;
    RECT suggested{2 * at96.left, 2 * at96.top, 2 * at96.right, 2 * at96.bottom};
    AdjustWindowRectExForDpi(&suggested, Form1::kStyle, FALSE, Form1::kExStyle, 192);
    SendMessageW(hwnd(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    pump(hwnd());
    EXPECT_EQ(form->dpi(), 192U);

    RECT client{};
    GetClientRect(hwnd(), &client);
    EXPECT_EQ(client, (RECT{0, 0, 2 * kClientRect.right, 2 * kClientRect.bottom}));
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

// Moved for a new DPI, the controls keep their stacking order, which is the
// Tab order: after a WM_DPICHANGED to each DPI that system_dpi.sh starts a
// session at, from 120 to 192 and back to 96, Tab and Shift+Tab still go
// round the buttons and the value box in order.
TEST_F(Form1Test, KeepsItsTabOrderAfterEachDpiChange) {
    for (const UINT dpi : {120U, 144U, 168U, 192U, 96U}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        RECT suggested = win32layout::toRect(layout::kClient, dpi);
        AdjustWindowRectExForDpi(&suggested, Form1::kStyle, FALSE, Form1::kExStyle, dpi);
        SendMessageW(hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        pump(hwnd());
        ASSERT_EQ(form->dpi(), dpi);
        ASSERT_EQ(focusName(), L"Command1");
        EXPECT_EQ(tabWalk(), kTabRound);
        EXPECT_EQ(tabWalk(VK_SHIFT), kShiftTabRound);
    }
}

// The system DPI is the Wine session's: Wine 10 takes it from the prefix's
// registry (LogPixels) as its session starts and keeps it for every process
// of that session, Wine 8 as each process starts. So these two tests run in
// a Wine session of their own started at that DPI (system_dpi.sh, which
// names it in SZEGMENS_SYSTEM_DPI), and are left out elsewhere.
UINT sessionDpi() {
    const char* dpi = std::getenv("SZEGMENS_SYSTEM_DPI");
    return dpi == nullptr ? 0 : static_cast<UINT>(std::strtoul(dpi, nullptr, 10));
}

// Runs this program with the option given and the handle of an event it
// sets once it has its window, which it must have in time.
void runInThisSession(const wchar_t* option, Ended& child) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const HANDLE windowMade = CreateEventW(&inherit, TRUE, FALSE, nullptr);
    ASSERT_NE(windowMade, nullptr);
    child =
        run(L"\"" + thisProgram() + L"\" " + option + L" " +
                std::to_wstring(reinterpret_cast<std::uintptr_t>(windowMade)),
            [windowMade](HANDLE) {
                return WaitForSingleObject(windowMade, ChildProcess::kDeadline) == WAIT_OBJECT_0;
            });
    CloseHandle(windowMade);
}

TEST(Form1AtSystemDpi, OpensAt192DpiWithEverythingDoubled) {
    if (sessionDpi() != 192) {
        GTEST_SKIP() << "runs in a Wine session at 192 DPI (system_dpi.sh)";
    }
    Ended child;
    ASSERT_NO_FATAL_FAILURE(runInThisSession(L"--at-192-dpi-child", child));
    EXPECT_EQ(child.status, 0U) << child.err;
    EXPECT_EQ(child.out, "dpi 192, client " + std::to_string(2 * kClientRect.right) + "x" +
                             std::to_string(2 * kClientRect.bottom) + " at " +
                             std::to_string(2 * kClientOnScreen.left) + "," +
                             std::to_string(2 * kClientOnScreen.top) +
                             ", 0 controls misplaced, 0 band pixels wrong, label fits\n");
}

// At each system DPI, from 100 % to 200 % in the steps Windows offers (a
// session each: system_dpi.sh), the label shows its whole text on one line
// in the largest font up to 8 points that allows it.
TEST(Form1AtSystemDpi, DrawsTheLabelWholeInTheLargestFontThatFits) {
    const UINT dpi = sessionDpi();
    if (dpi == 0) {
        GTEST_SKIP() << "runs in a Wine session at each system DPI (system_dpi.sh)";
    }
    Ended child;
    ASSERT_NO_FATAL_FAILURE(runInThisSession(L"--label-child", child));
    EXPECT_EQ(child.status, 0U) << child.err;
    const std::size_t end = child.out.find('\n');
    const std::string verdict = child.out.substr(0, end);
    const std::string start = "dpi " + std::to_string(dpi) +
                              ", label drawn whole, font at most 8 points, a pixel larger ";
    EXPECT_TRUE(verdict == start + "over 8 points" || verdict == start + "not drawn whole")
        << verdict;
    std::printf("dpi %u: %s", dpi, end == std::string::npos ? "\n" : child.out.c_str() + end + 1);
}

} // namespace
