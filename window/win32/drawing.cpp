/*
 * Paints one element of the digit per call, scaling its layout geometry to the DPI; the GDI
 * objects are made anew each time, so nothing is kept between calls.
 */
#include "drawing.h"

#include "gdi.h"
#include "win32layout.h"

namespace drawing {

void drawSegment(HDC dc, std::size_t line, segments::Colour colour, UINT dpi) {
    const LOGBRUSH brush{BS_SOLID, toColorRef(colour), 0};
    // A wide pen from CreatePen has round ends, reaching half its width past the segment; flat
    // caps need a geometric pen.
    const gdi::Pen pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                                    static_cast<DWORD>(win32layout::penWidth(dpi)), &brush, 0,
                                    nullptr));
    if (!pen) {
        return;
    }
    const gdi::Selection selected(dc, pen.get());
    const win32layout::Line segment = win32layout::toLine(layout::kLines.at(line), dpi);
    MoveToEx(dc, segment.from.x, segment.from.y, nullptr);
    LineTo(dc, segment.to.x, segment.to.y);
}

void drawPoint(HDC dc, segments::Colour colour, UINT dpi) {
    // An inside-frame pen keeps the outline within the box at every width.
    const gdi::Pen pen(
        CreatePen(PS_INSIDEFRAME, win32layout::outlineWidth(dpi), GetSysColor(COLOR_WINDOWTEXT)));
    const gdi::Brush fill(CreateSolidBrush(toColorRef(colour)));
    // Ellipse outlines with the selected pen and fills with the selected brush, so lacking either,
    // nothing is drawn rather than using what the DC already holds.
    if (!pen || !fill) {
        return;
    }
    const gdi::Selection selectedPen(dc, pen.get());
    const gdi::Selection selectedBrush(dc, fill.get());
    const RECT box = win32layout::toRect(layout::kShape1, dpi);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
}

} // namespace drawing
