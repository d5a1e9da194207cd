#pragma once

#include <array>
#include <cstddef>

// UTF-8 text as UTF-16, for the wide-character API, converted at compile
// time: widetext::kWide<texts::kTitle>.data() is the title as a wide,
// zero-terminated string. Text that is not UTF-8 does not compile.
namespace widetext {

namespace detail {

[[noreturn]] inline void notUtf8() {
    // Reached only while converting at compile time, where it stops the
    // build: no text of the window is ever converted at run time.
    throw "not UTF-8";
}

constexpr unsigned byteAt(const char* utf8, std::size_t i) {
    return static_cast<unsigned char>(utf8[i]);
}

// The code point at `i`, and in `length` the number of bytes it takes.
constexpr char32_t decode(const char* utf8, std::size_t i, std::size_t& length) {
    const unsigned lead = byteAt(utf8, i);
    char32_t point = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
        smallest = 0x10000;
    } else {
        notUtf8();
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned next = byteAt(utf8, i + k);
        if ((next & 0xC0) != 0x80) {
            notUtf8();
        }
        point = (point << 6) | (next & 0x3F);
    }
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        notUtf8();
    }
    return point;
}

} // namespace detail

// The number of UTF-16 code units `utf8` makes, the terminating zero left
// out.
constexpr std::size_t utf16Length(const char* utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0, length = 0; utf8[i] != '\0'; i += length) {
        units += detail::decode(utf8, i, length) > 0xFFFF ? 2 : 1;
    }
    return units;
}

// `utf8` as UTF-16 in Units code units and a terminating zero.
template <std::size_t Units> constexpr std::array<wchar_t, Units + 1> toUtf16(const char* utf8) {
    std::array<wchar_t, Units + 1> wide{};
    std::size_t out = 0;
    for (std::size_t i = 0, length = 0; utf8[i] != '\0'; i += length) {
        const char32_t point = detail::decode(utf8, i, length);
        if (point > 0xFFFF) {
            wide[out++] = static_cast<wchar_t>(0xD800 + ((point - 0x10000) >> 10));
            wide[out++] = static_cast<wchar_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            wide[out++] = static_cast<wchar_t>(point);
        }
    }
    return wide;
}

// The UTF-16 form of `Utf8`, a zero-terminated char array of static storage.
template <const auto& Utf8> inline constexpr auto kWide = toUtf16<utf16Length(Utf8)>(Utf8);

} // namespace widetext
