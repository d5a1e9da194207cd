#include "textlocale.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Category {
    int id;
    const char* variable;
};

// Every category of the C library but LC_CTYPE.
constexpr Category kOtherCategories[] = {
    {LC_NUMERIC, "LC_NUMERIC"},
    {LC_TIME, "LC_TIME"},
    {LC_COLLATE, "LC_COLLATE"},
    {LC_MONETARY, "LC_MONETARY"},
    {LC_MESSAGES, "LC_MESSAGES"},
    {LC_PAPER, "LC_PAPER"},
    {LC_NAME, "LC_NAME"},
    {LC_ADDRESS, "LC_ADDRESS"},
    {LC_TELEPHONE, "LC_TELEPHONE"},
    {LC_MEASUREMENT, "LC_MEASUREMENT"},
    {LC_IDENTIFICATION, "LC_IDENTIFICATION"},
};

// The locale the environment gives, whole, and its text is UTF-8.
bool environmentTextIsUtf8() {
    if (std::setlocale(LC_ALL, "") == nullptr) {
        return false; // a category's locale is missing: the C library keeps "C"
    }
    std::string codeset = nl_langinfo(CODESET);
    std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return codeset == "utf-8" || codeset == "utf8";
}

} // namespace

void chooseTextLocale() {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!environmentTextIsUtf8()) {
        const char* all = std::getenv("LC_ALL");
        const bool allSet = all != nullptr && *all != '\0';
        // What the C library takes for each category on its own, "C" where
        // the locale named for it is not installed. Read before any change.
        std::vector<std::pair<const char*, std::string>> chosen;
        for (const Category& category : kOtherCategories) {
            const char* taken = std::setlocale(category.id, "");
            if (allSet || taken == nullptr) {
                chosen.emplace_back(category.variable, taken != nullptr ? taken : "C");
            }
        }
        for (const auto& [variable, locale] : chosen) {
            setenv(variable, locale.c_str(), 1);
        }
        unsetenv("LC_ALL");
        setenv("LC_CTYPE", "C.UTF-8", 1);
    }
    std::setlocale(LC_ALL, before.c_str());
}
