/*
 * Converts layout boxes and segments from twips to pixels and hands them on as Qt's integer types.
 */
#pragma once

#include "layout.h"

#include <QLine>
#include <QPoint>
#include <QRect>

#include <cstddef>

// The layout table in Qt's types, in pixels.
namespace qtlayout {

inline QRect toQRect(const layout::Box& twips) {
    const layout::Box box = layout::toPixels(twips);
    return {box.left, box.top, box.width, box.height};
}

inline QLine toQLine(const layout::Segment& twips) {
    const layout::Segment line = layout::toPixels(twips);
    return {line.x1, line.y1, line.x2, line.y2};
}

// Unlike the two above, this calls no toPixels: the centre passes through as layout gives it.
inline QPoint elementCentre(std::size_t element) {
    const layout::Point centre = layout::elementCentre(element);
    return {centre.x, centre.y};
}

} // namespace qtlayout
