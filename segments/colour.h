#pragma once

#include <cstdint>

namespace segments {

// A 24-bit RGB colour in a 32-bit value laid out 0x00BBGGRR: red is the
// lowest byte. The upper byte is kept as written, never masked.
using Colour = std::uint32_t;

inline constexpr Colour kUnlit = 0x00FF00; // bright green
inline constexpr Colour kLit = 0x00C000;   // darker green

// Only the exact unlit value, all 32 bits of it, is unlit; any other
// colour counts as lit.
constexpr bool isLit(Colour colour) {
    return colour != kUnlit;
}

} // namespace segments
