// The controls' font: the system's message font, at most 8 points, fitted
// to the label's box, in the window of this process and by fittingFont(),
// to the pixel at every size it steps through at 96 to 192 DPI (8 to 21
// pixels). Under Wine the label gets 11, 13, 16, 19 and 21 pixels at 96,
// 120, 144, 168 and 192 DPI, under Wine 8 and Wine 10 alike. Neither the
// advance (GetTextExtentPoint32W) nor the last glyph's C width tells where
// the ink ends: under Wine 8 the message font's 14 pixels (120 DPI) have a
// "k" whose C width is 0 and whose ink runs two columns past the advance,
// so the widths here are measured by the ink too.
#include "dialogfont.h"
#include "form1test.h"
#include "labeldrawing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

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

// The width a box needs to show the label's text whole on one line in
// `font`, measured apart from the program: the text's advance, in which its
// control lays it out, or, where its ink reaches further, as far as the
// ink, drawn unclipped with room all around.
int neededWidth(HFONT font) {
    const std::wstring& text = kLabelText;
    SIZE advance{};
    {
        Canvas probe(1, 1);
        const gdi::Selection selected(probe.dc(), font);
        GetTextExtentPoint32W(probe.dc(), text.data(), static_cast<int>(text.size()), &advance);
    }
    const int margin = advance.cy;
    const int width = advance.cx + 2 * margin;
    const int height = advance.cy + 2 * margin;
    Canvas canvas(width, height);
    const RECT all{0, 0, width, height};
    const gdi::Brush white(CreateSolidBrush(RGB(255, 255, 255)));
    FillRect(canvas.dc(), &all, white.get());
    const gdi::Selection selected(canvas.dc(), font);
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOutW(canvas.dc(), margin, margin, text.data(), static_cast<int>(text.size()));
    for (int x = width - 1; x >= margin + advance.cx; --x) {
        for (int y = 0; y < height; ++y) {
            if (GetPixel(canvas.dc(), x, y) != RGB(255, 255, 255)) {
                return x + 1 - margin;
            }
        }
    }
    return advance.cx;
}

// To the pixel: at each size the fitting steps through, in a box of exactly
// the width that size needs, one pixel narrower and one pixel wider,
// fittingFont() picks the largest size that the box shows whole (the
// smallest if none fits). The widths are measured apart from the program,
// and the label on the screen agrees with each: whole in a box of that
// width, not whole in one a pixel narrower. One column too many or too few
// in the program's measure, or in its comparison with the room, picks the
// wrong size for some box here.
TEST_F(Form1Test, FittedFontIsTheLargestThatFitsToThePixel) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    const HWND label = form->label1();
    for (const UINT dpi : {96U, 120U, 144U, 168U, 192U}) {
        const int largest = MulDiv(8, static_cast<int>(dpi), 72);
        const int smallest = smallestFontHeight(dpi);
        // needed[h - smallest]: the width the label needs at h pixels.
        std::vector<int> needed;
        std::vector<gdi::Font> fonts;
        for (int height = smallest; height <= largest; ++height) {
            LOGFONTW size = metrics.lfMessageFont;
            size.lfHeight = -height;
            fonts.emplace_back(CreateFontIndirectW(&size));
            ASSERT_TRUE(fonts.back());
            needed.push_back(neededWidth(fonts.back().get()));
            const int width = needed.back();
            SCOPED_TRACE(std::to_string(height) + " px needs " + std::to_string(width));
            SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.back().get()), FALSE);
            SetWindowPos(label, nullptr, 0, 0, width, 33, SWP_NOMOVE | SWP_NOZORDER);
            InvalidateRect(label, nullptr, TRUE);
            EXPECT_EQ(howLabelIsDrawn(label), "whole");
            SetWindowPos(label, nullptr, 0, 0, width - 1, 33, SWP_NOMOVE | SWP_NOZORDER);
            InvalidateRect(label, nullptr, TRUE);
            EXPECT_NE(howLabelIsDrawn(label), "whole") << "a pixel narrower";
        }
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(form->font()), TRUE);
        LOGFONTW start = metrics.lfMessageFont;
        start.lfHeight = -largest;
        for (int height = smallest; height <= largest; ++height) {
            for (const int off : {-1, 0, 1}) {
                const int room = needed[static_cast<std::size_t>(height - smallest)] + off;
                int expected = smallest;
                for (int h = largest; h > smallest; --h) {
                    if (needed[static_cast<std::size_t>(h - smallest)] <= room) {
                        expected = h;
                        break;
                    }
                }
                LOGFONTW made{};
                const gdi::Font font = fittingFont(start, room, dpi);
                ASSERT_TRUE(GetObjectW(font.get(), sizeof(made), &made));
                EXPECT_EQ(std::abs(made.lfHeight), expected)
                    << "at " << dpi << " dpi, in " << room << " pixels (" << height << " px needs "
                    << needed[static_cast<std::size_t>(height - smallest)] << ")";
            }
        }
    }
}

} // namespace
