#pragma once

#include <windows.h>

#include <string>

// UTF-8 text as Windows itself makes it UTF-16. The tests compare the
// window's wide texts with the shared UTF-8 texts made wide this way, apart
// from the window's own conversion. Empty for text that is not UTF-8.
inline std::wstring utf16(const char* utf8) {
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (units <= 1) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), units);
    wide.resize(static_cast<std::size_t>(units) - 1);
    return wide;
}
