#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace segments {

// The property of a drawn element that carries its colour: the pen of a
// line, or the fill of the point.
enum class ColourProperty { BorderColor, FillColor };

std::string_view propertyName(ColourProperty property);

// One element of the display and everything that belongs to it.
struct SegmentRow {
    std::string_view segment; // "a" … "g", "tp"
    std::string_view button;  // the push button that toggles it
    std::string_view caption; // that button's caption
    std::string_view element; // the line or shape that draws it
    ColourProperty property;
    std::int16_t weight; // its value in the code byte when lit
};

inline constexpr std::size_t kSegmentCount = 8;

// Row i is bit i of the code byte.
inline constexpr std::array<SegmentRow, kSegmentCount> kSegmentTable{{
    {"a", "Command1", "a", "Line1", ColourProperty::BorderColor, 1},
    {"b", "Command2", "b", "Line2", ColourProperty::BorderColor, 2},
    {"c", "Command3", "c", "Line3", ColourProperty::BorderColor, 4},
    {"d", "Command4", "d", "Line4", ColourProperty::BorderColor, 8},
    {"e", "Command5", "e", "Line5", ColourProperty::BorderColor, 16},
    {"f", "Command6", "f", "Line6", ColourProperty::BorderColor, 32},
    {"g", "Command7", "g", "Line7", ColourProperty::BorderColor, 64},
    {"tp", "Command8", "tp.", "Shape1", ColourProperty::FillColor, 128},
}};

} // namespace segments
