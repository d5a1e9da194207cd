#include "dialogfont.h"

#include "form1.h"
#include "texts.h"
#include "win32layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <limits>

namespace {

constexpr int kLargestPointSize = texts::kDialogPointSize;
constexpr int kSmallestPointSize = texts::kSmallestPointSize;

// How a static control of Label1's style (SS_LEFT) lays out and draws its
// text, on Windows and under Wine alike.
constexpr UINT kLabelFormat = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;

// The label's text in `font`, as its control draws it, in `dc`: the width
// the control lays it out in (one line, as wide as it needs), or, where
// the ink reaches further, as far as the ink. The ink is found by drawing:
// the last glyph's C width does not tell it. Under Wine 8's Tahoma, at
// 14 pixels, "k" has a C width of 0 and the ink ends two columns past the
// text's advance; and smoothing, ClearType's on Windows, may reach past a
// glyph's black box.
int measuredWidth(HDC dc, HFONT font) {
    const gdi::Selection selected(dc, font);
    RECT layout{0, 0, std::numeric_limits<int>::max() / 4, 0};
    DrawTextW(dc, Form1::kLabelText, -1, &layout, kLabelFormat | DT_CALCRECT);
    // Drawn black on white into a bitmap with the line's height of room
    // all around it, which holds any overhang.
    const int pad = layout.bottom > 0 ? layout.bottom : 1;
    const int width = layout.right + 2 * pad;
    const int height = layout.bottom + 2 * pad;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const gdi::Object<HBITMAP> canvas(
        CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!canvas || bits == nullptr) {
        return layout.right;
    }
    const gdi::Selection drawnInto(dc, canvas.get());
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::fill(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              0x00FFFFFFU);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT place{pad, pad, pad + layout.right, pad + layout.bottom};
    DrawTextW(dc, Form1::kLabelText, -1, &place, kLabelFormat | DT_NOCLIP);
    GdiFlush();
    for (int x = width - 1; x >= pad + layout.right; --x) {
        for (int y = 0; y < height; ++y) {
            if ((pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)] &
                 0x00FFFFFFU) != 0x00FFFFFFU) {
                return x - pad + 1;
            }
        }
    }
    return layout.right;
}

LOGFONTW messageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
        return metrics.lfMessageFont;
    }
    // Older systems: the font for the system DPI, scaled.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        LOGFONTW font = metrics.lfMessageFont;
        font.lfHeight =
            MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(GetDpiForSystem()));
        return font;
    }
    LOGFONTW font{};
    font.lfHeight = -MulDiv(texts::kDialogPointSize, static_cast<int>(dpi), 72);
    std::wcscpy(font.lfFaceName, L"MS Shell Dlg 2");
    return font;
}

} // namespace

int labelTextWidth(HFONT font) {
    const HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        return std::numeric_limits<int>::max();
    }
    const int width = measuredWidth(dc, font);
    DeleteDC(dc);
    return width;
}

int smallestFontHeight(UINT dpi) {
    return MulDiv(kSmallestPointSize, static_cast<int>(dpi), 72);
}

gdi::Font dialogFont(UINT dpi) {
    return fittingFont(messageFont(dpi), win32layout::scale(layout::kLabel1.width, dpi), dpi);
}

gdi::Font fittingFont(LOGFONTW font, int room, UINT dpi) {
    const int smallest = smallestFontHeight(dpi);
    // lfHeight < 0 is the character height, > 0 the cell height; either way
    // its magnitude is the size, and the sign stays.
    const int sign = font.lfHeight < 0 ? -1 : 1;
    int height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    // The layout's boxes were made for an 8-point font; a larger message
    // font (Windows 10's is 9 points; Wine's, 11 pixels at 96 DPI scaled,
    // is 14 pixels at 120) starts at 8 points.
    height = std::min(height, MulDiv(kLargestPointSize, static_cast<int>(dpi), 72));
    for (;;) {
        font.lfHeight = sign * height;
        gdi::Font made(CreateFontIndirectW(&font));
        if (!made || height <= smallest || labelTextWidth(made.get()) <= room) {
            return made;
        }
        --height;
    }
}
