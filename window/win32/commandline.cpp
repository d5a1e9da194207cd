#include "commandline.h"

namespace {

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

} // namespace

bool hasArguments(const wchar_t* commandLine) {
    if (commandLine == nullptr) {
        return false;
    }
    const wchar_t* p = commandLine;
    // The program's name: no escapes in it, as a path holds no quote.
    if (*p == L'"') {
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
