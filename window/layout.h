#pragma once

#include <array>
#include <cstddef>

// Where everything in Form1 stands, in twips (1/1440 inch) from the top-left
// corner of the client area. Fifteen twips make one pixel; toPixels() is the
// one place that converts. Plain data, shared by every toolkit's window.
namespace layout {

inline constexpr int kTwipsPerPixel = 15;

struct Box {
    int left;
    int top;
    int width;
    int height;
};

struct Segment {
    int x1;
    int y1;
    int x2;
    int y2;
};

// The client area, and where it is placed on the screen.
inline constexpr Box kClient{2295, 1635, 4560, 4455};

// Command1 … Command8, in the rows of the segment table.
inline constexpr std::array<Box, 8> kButtons{{
    {1680, 240, 495, 375},  // a: above the top segment
    {3000, 1200, 495, 375}, // b: right of the upper right segment
    {3000, 2280, 495, 375}, // c: right of the lower right segment
    {1680, 2280, 495, 375}, // d: inside the lower half
    {480, 2280, 495, 375},  // e: left of the lower left segment
    {480, 1200, 495, 375},  // f: left of the upper left segment
    {1680, 1200, 495, 375}, // g: inside the upper half
    {3000, 3000, 495, 375}, // tp: right of the point
}};

inline constexpr Box kText1{1440, 3360, 975, 375};
inline constexpr Box kLabel1{1440, 3960, 1215, 255};

// Line1 … Line7, segments a … g. Line4 runs right to left.
inline constexpr std::array<Segment, 7> kLines{{
    {1440, 840, 2280, 840},   // a: top
    {2520, 960, 2520, 1800},  // b: upper right
    {2520, 2040, 2520, 2880}, // c: lower right
    {2280, 3000, 1440, 3000}, // d: bottom
    {1200, 2040, 1200, 2880}, // e: lower left
    {1200, 960, 1200, 1800},  // f: upper left
    {1440, 1920, 2280, 1920}, // g: middle
}};

// Pen width of every line, in pixels.
inline constexpr int kLinePenWidth = 12;

// Shape1, the point: a circle filling this square.
inline constexpr Box kShape1{2640, 3120, 135, 135};

constexpr bool onPixelGrid(const Box& box) {
    return box.left % kTwipsPerPixel == 0 && box.top % kTwipsPerPixel == 0 &&
           box.width % kTwipsPerPixel == 0 && box.height % kTwipsPerPixel == 0;
}

constexpr int toPixels(int twips) {
    return twips / kTwipsPerPixel;
}

// A box or a segment in pixels at 96 dots per inch: the same shape, each
// number divided by kTwipsPerPixel.
constexpr Box toPixels(const Box& box) {
    return {toPixels(box.left), toPixels(box.top), toPixels(box.width), toPixels(box.height)};
}

constexpr Segment toPixels(const Segment& segment) {
    return {toPixels(segment.x1), toPixels(segment.y1), toPixels(segment.x2), toPixels(segment.y2)};
}

struct Point {
    int x;
    int y;
};

// The pixel in the middle of element `element` (a row of the segment table):
// on its line, or inside the point's circle.
constexpr Point elementCentre(std::size_t element) {
    if (element == kLines.size()) {
        const Box box = toPixels(kShape1);
        return {box.left + (box.width - 1) / 2, box.top + (box.height - 1) / 2};
    }
    const Segment line = toPixels(kLines.at(element));
    return {(line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2};
}

constexpr bool wholeLayoutOnPixelGrid() {
    for (const Box& box : kButtons) {
        if (!onPixelGrid(box)) {
            return false;
        }
    }
    for (const Segment& s : kLines) {
        if (!onPixelGrid(Box{s.x1, s.y1, s.x2, s.y2})) {
            return false;
        }
    }
    return onPixelGrid(kClient) && onPixelGrid(kText1) && onPixelGrid(kLabel1) &&
           onPixelGrid(kShape1);
}

static_assert(wholeLayoutOnPixelGrid(), "the layout must convert to whole pixels");

} // namespace layout
