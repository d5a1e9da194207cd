#pragma once

#include "qtlayout.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdlib>

// The point's outline is one pixel wide, in the window-text colour. Where
// it crosses the middle row and column of the point's box the pixels lie on
// the ring itself, most of each covered by the pen: smoothing mixes in some
// of the fill and the background, never enough to take a channel more than
// kOutlineSmoothing away from the pen's colour. At a scale factor the same
// pixels are checked in every device pixel they cover.
inline constexpr int kOutlineSmoothing = 0x40;

// Empty if every one of those pixels of `shot` (a grab at `scale`) shows
// `windowText`; otherwise which pixel does not.
inline QString pointOutlineFault(const QImage& shot, int scale, const QColor& windowText) {
    const QRect box = qtlayout::toQRect(layout::kShape1);
    const QPoint middle = box.topLeft() + QPoint(box.width() / 2, box.height() / 2);
    const QPoint onRing[] = {{middle.x(), box.top()},
                             {middle.x(), box.bottom()},
                             {box.left(), middle.y()},
                             {box.right(), middle.y()}};
    for (const QPoint logical : onRing) {
        for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
                const QPoint device = logical * scale + QPoint(dx, dy);
                const QColor seen = shot.pixelColor(device);
                if (std::abs(seen.red() - windowText.red()) > kOutlineSmoothing ||
                    std::abs(seen.green() - windowText.green()) > kOutlineSmoothing ||
                    std::abs(seen.blue() - windowText.blue()) > kOutlineSmoothing) {
                    return QStringLiteral("outline pixel %1,%2 is %3, the window text %4")
                        .arg(device.x())
                        .arg(device.y())
                        .arg(seen.name(), windowText.name());
                }
            }
        }
    }
    return {};
}
