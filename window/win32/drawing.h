#pragma once

#include "colour.h"

#include <windows.h>

#include <cstddef>

// The digit's elements, drawn with GDI on the window's own surface.
namespace drawing {

// The colour GDI paints: the low 24 bits. The top byte of a COLORREF
// selects palette modes; it is kept in the stored value, never painted.
inline COLORREF toColorRef(segments::Colour colour) {
    return colour & 0x00FFFFFFU;
}

// Line `line` (0 … 6) as a solid, flat-ended band of the segment pen's
// width, exactly as long as the segment.
void drawSegment(HDC dc, std::size_t line, segments::Colour colour, UINT dpi);

// The point: an ellipse covering exactly its square box, filled with
// `colour`, outlined in the window-text colour.
void drawPoint(HDC dc, segments::Colour colour, UINT dpi);

} // namespace drawing
