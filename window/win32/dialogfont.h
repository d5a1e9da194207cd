#pragma once

#include "gdi.h"

#include <windows.h>

// The platform's default dialog font, the message font, for `dpi`, at most
// 8 points; stepped down from there, a pixel at a time, until the widest
// text, the label, is drawn whole in its box, and no further than 6 points.
gdi::Font dialogFont(UINT dpi);

// `font` at its size or 8 points at `dpi`, whichever is smaller, stepped
// down a pixel at a time until labelTextWidth() is at most `room`, and no
// further than 6 points.
gdi::Font fittingFont(LOGFONTW font, int room, UINT dpi);

// The smallest height fittingFont() steps down to, in pixels.
int smallestFontHeight(UINT dpi);

// The width, in pixels, that the label's static control needs to draw its
// text in `font` whole, on one line: the width the control lays the text
// out in (DrawTextW with the control's own format), or, where the last
// glyph's ink reaches past that, as far as the ink, found by drawing it.
int labelTextWidth(HFONT font);
