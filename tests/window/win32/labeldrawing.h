#pragma once

// The label's text as the screen shows it, against the same text drawn
// whole into a bitmap of our own.
#include "gdi.h"
#include "processwindows.h"

#include <windows.h>

#include <algorithm>
#include <string>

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
inline std::string howLabelIsDrawn(HWND label) {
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
