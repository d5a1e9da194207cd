#pragma once

#include "colour.h"
#include "segmenttable.h"

#include <array>
#include <cstddef>

// The colour property of every element of the window (the pen of a line,
// the fill of the point), kept exactly as last written, the upper byte
// too; unlit before any write. Both windows read and write their elements'
// colours through this, and paint from it.
class ElementColours {
public:
    ElementColours() { colours_.fill(segments::kUnlit); }

    // False for an element the window does not have.
    bool read(std::size_t element, segments::Colour& colour) const {
        if (element >= colours_.size()) {
            return false;
        }
        colour = colours_[element];
        return true;
    }
    bool write(std::size_t element, segments::Colour colour) {
        if (element >= colours_.size()) {
            return false;
        }
        colours_[element] = colour;
        return true;
    }

    segments::Colour operator[](std::size_t element) const { return colours_.at(element); }
    bool isLit(std::size_t element) const { return segments::isLit(colours_.at(element)); }

private:
    std::array<segments::Colour, segments::kSegmentCount> colours_;
};
