#pragma once

#include "colour.h"

#include <cstddef>
#include <string_view>

namespace segments {

// The three operations through which the segment logic reaches the window.
// An element is named by its row in kSegmentTable. Each operation returns
// false when it failed; the logic then treats the failure as fatal.
class Controls {
public:
    virtual ~Controls() = default;

    // Reads the colour property of the element into `colour`.
    virtual bool readColour(std::size_t element, Colour& colour) = 0;
    // Writes the colour property of the element; a later read gives it back.
    virtual bool writeColour(std::size_t element, Colour colour) = 0;
    // Replaces the whole text of the value box.
    virtual bool writeText(std::string_view text) = 0;

protected:
    Controls() = default;
    Controls(const Controls&) = default;
    Controls& operator=(const Controls&) = default;
};

} // namespace segments
