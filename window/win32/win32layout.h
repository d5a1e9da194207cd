#pragma once

#include "layout.h"

#include <windows.h>

#include <cstddef>

// The layout table in Win32's types, in pixels at a given DPI. At 96 DPI
// fifteen twips make a pixel; at any other DPI everything scales with it.
namespace win32layout {

inline constexpr UINT kBaseDpi = 96;
inline constexpr int kTwipsPerInch = 1440;
inline constexpr std::size_t kPoint = 7; // Shape1's row in the segment table

inline int scale(int twips, UINT dpi) {
    return MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch);
}

// A box as a RECT: left and top inclusive, right and bottom exclusive.
inline RECT toRect(const layout::Box& twips, UINT dpi) {
    const int left = scale(twips.left, dpi);
    const int top = scale(twips.top, dpi);
    return {left, top, left + scale(twips.width, dpi), top + scale(twips.height, dpi)};
}

struct Line {
    POINT from;
    POINT to;
};

inline Line toLine(const layout::Segment& twips, UINT dpi) {
    return {{scale(twips.x1, dpi), scale(twips.y1, dpi)},
            {scale(twips.x2, dpi), scale(twips.y2, dpi)}};
}

// The width of every segment's pen.
inline int penWidth(UINT dpi) {
    return MulDiv(layout::kLinePenWidth, static_cast<int>(dpi), kBaseDpi);
}

// The width of the point's outline: one pixel at 96 DPI.
inline int outlineWidth(UINT dpi) {
    const int width = MulDiv(1, static_cast<int>(dpi), kBaseDpi);
    return width < 1 ? 1 : width;
}

// The pixels an element covers: a line's band, as wide as its pen, centred
// on it and exactly as long as it (flat ends), or the point's square box.
inline RECT elementRect(std::size_t element, UINT dpi) {
    if (element == kPoint) {
        return toRect(layout::kShape1, dpi);
    }
    const Line line = toLine(layout::kLines.at(element), dpi);
    const int width = penWidth(dpi);
    const int before = width / 2; // pixels on the lower side of the centre line
    const LONG left = line.from.x < line.to.x ? line.from.x : line.to.x;
    const LONG right = line.from.x < line.to.x ? line.to.x : line.from.x;
    const LONG top = line.from.y < line.to.y ? line.from.y : line.to.y;
    const LONG bottom = line.from.y < line.to.y ? line.to.y : line.from.y;
    if (top == bottom) {
        return {left, top - before, right, top - before + width};
    }
    return {left - before, top, left - before + width, bottom};
}

} // namespace win32layout
