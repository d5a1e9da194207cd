#pragma once

#include <string>
#include <string_view>

namespace segments {

enum class Operation { ReadColour, WriteColour, WriteText };

// Which control operation failed, on which control and property.
struct ControlFailure {
    Operation operation;
    std::string_view control;  // "Line3", "Shape1", "Text1"
    std::string_view property; // "BorderColor", "FillColor", "Text"

    // A one-line description, e.g. "writing BorderColor of Line3 failed".
    std::string describe() const;
};

} // namespace segments
