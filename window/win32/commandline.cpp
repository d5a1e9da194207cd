#include "commandline.h"

#include <windows.h>

#include <climits>
#include <cstddef>
#include <cwchar>

namespace {

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// Whether `line` begins with `path`, compared as the file system compares
// names: ordinally, through the system's upper-case table.
bool beginsWithPath(const wchar_t* line, std::wstring_view path) {
    if (path.empty() || path.size() > static_cast<std::size_t>(INT_MAX) ||
        std::wcslen(line) < path.size()) {
        return false;
    }
    const int length = static_cast<int>(path.size());
    return CompareStringOrdinal(line, length, path.data(), length, TRUE) == CSTR_EQUAL;
}

} // namespace

bool hasArguments(const wchar_t* commandLine, std::wstring_view modulePath) {
    if (commandLine == nullptr) {
        return false;
    }
    const wchar_t* p = commandLine;
    // The program's name: no escapes in it, as a path holds no quote. Its
    // own full path is the name only where the line ends after it or a
    // blank follows; glued to more characters, it is read as any other
    // unquoted name.
    if (beginsWithPath(p, modulePath) &&
        (p[modulePath.size()] == L'\0' || isBlank(p[modulePath.size()]))) {
        p += modulePath.size();
    } else if (*p == L'"') {
        ++p;
        while (*p != L'\0' && *p != L'"') {
            ++p;
        }
        if (*p == L'"') {
            ++p;
        }
    } else {
        while (*p != L'\0' && !isBlank(*p)) {
            ++p;
        }
    }
    while (isBlank(*p)) {
        ++p;
    }
    return *p != L'\0';
}

std::wstring modulePath() {
    // A path longer than MAX_PATH (\\?\ …) is cut to the buffer's size.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) {
            return {};
        }
        if (length < size) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 0x10000) {
            return {};
        }
        path.resize(path.size() * 2);
    }
}
