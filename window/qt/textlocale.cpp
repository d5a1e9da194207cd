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

// Whether the text of the locale the C library has taken is UTF-8.
bool textIsUtf8() {
    std::string codeset = nl_langinfo(CODESET);
    std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return codeset == "utf-8" || codeset == "utf8";
}

} // namespace

void chooseTextLocale() {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The whole locale loads only when every category's is installed; where
    // one is missing, the C library keeps "C" for all of them, the text too,
    // and the text's locale is then taken on its own: a UTF-8 one the user
    // chose stays.
    const bool whole = std::setlocale(LC_ALL, "") != nullptr;
    const bool textLoaded = whole || std::setlocale(LC_CTYPE, "") != nullptr;
    const bool textUtf8 = textLoaded && textIsUtf8();
    if (!textUtf8 || !whole) {
        const std::string text = textUtf8 ? std::setlocale(LC_CTYPE, nullptr) : "C.UTF-8";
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
        setenv("LC_CTYPE", text.c_str(), 1);
    }
    std::setlocale(LC_ALL, before.c_str());
}
