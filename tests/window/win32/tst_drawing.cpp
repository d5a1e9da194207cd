// The digit as the drawing helpers draw it: each segment's band and the
// point, read back off the window, and every GDI object given back.
#include "drawing.h"
#include "form1test.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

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
    const gdi::Object<HBITMAP> surface(
        CreateCompatibleBitmap(screen.get(), kClientRect.right, kClientRect.bottom));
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

} // namespace
