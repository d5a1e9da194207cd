#include "dialogfont.h"

#include "form1.h"
#include "texts.h"
#include "win32layout.h"

#include <cwchar>

namespace {

constexpr int kSmallestPointSize = texts::kSmallestPointSize;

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
    const gdi::WindowDC screen(nullptr);
    const gdi::Selection selected(screen.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(screen.get(), Form1::kLabelText,
                          static_cast<int>(std::wcslen(Form1::kLabelText)), &size);
    return size.cx;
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
    for (;;) {
        font.lfHeight = sign * height;
        gdi::Font made(CreateFontIndirectW(&font));
        if (!made || height <= smallest || labelTextWidth(made.get()) <= room) {
            return made;
        }
        --height;
    }
}
