#pragma once

#include "gdi.h"

#include <windows.h>

// The platform's default dialog font, the message font, for `dpi`; stepped
// down from its own size, a pixel at a time, until the widest text, the
// label, fits its box, and no further than 6 points.
gdi::Font dialogFont(UINT dpi);

// `font` as it is, or stepped down a pixel at a time until the label's text
// is at most `room` pixels wide, and no further than 6 points at `dpi`.
gdi::Font fittingFont(LOGFONTW font, int room, UINT dpi);

// The smallest height fittingFont() steps down to, in pixels.
int smallestFontHeight(UINT dpi);

// The width, in pixels, of the label's text in `font`.
int labelTextWidth(HFONT font);
