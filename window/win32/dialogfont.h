#pragma once

#include "gdi.h"

#include <windows.h>

// The platform's default dialog font, the message font, for `dpi`; stepped
// down from its own size, a pixel at a time, until the widest text, the
// label, fits its box, and no further than 6 points.
gdi::Font dialogFont(UINT dpi);

// The width, in pixels, of the label's text in `font`.
int labelTextWidth(HFONT font);
