#include "textlocale.h"

#include <cstdlib>
#include <cstring>

namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

} // namespace

std::string textLocaleVariable(const std::function<const char*(const char*)>& variable) {
    // The C library's order: LC_ALL, then LC_CTYPE, then LANG; none is "C".
    const char* all = variable("LC_ALL");
    const char* ctype = all;
    for (const char* name : {"LC_CTYPE", "LANG"}) {
        if (!isSet(ctype)) {
            ctype = variable(name);
        }
    }
    if (isSet(ctype) && std::strcmp(ctype, "C") != 0 && std::strcmp(ctype, "POSIX") != 0) {
        return {};
    }
    return isSet(all) ? "LC_ALL" : "LC_CTYPE";
}

void chooseTextLocale() {
    const std::string name =
        textLocaleVariable([](const char* variable) { return std::getenv(variable); });
    if (!name.empty()) {
        setenv(name.c_str(), "C.UTF-8", 1);
    }
}
