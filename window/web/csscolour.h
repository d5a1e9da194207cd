#pragma once

#include "colour.h"

#include <string>

// 0x00BBGGRR, red in the lowest byte, as the browser's colour "#rrggbb".
// Only the low 24 bits are painted; the upper byte is ignored.
inline std::string toCssColour(segments::Colour colour) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#000000";
    const unsigned channels[] = {colour & 0xFFU, (colour >> 8) & 0xFFU, (colour >> 16) & 0xFFU};
    for (int i = 0; i < 3; ++i) {
        text[static_cast<std::size_t>(1 + 2 * i)] = kDigits[channels[i] >> 4];
        text[static_cast<std::size_t>(2 + 2 * i)] = kDigits[channels[i] & 0xFU];
    }
    return text;
}
