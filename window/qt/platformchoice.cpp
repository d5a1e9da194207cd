/*
 * Derives a value for QT_QPA_PLATFORM from three environment variables. The decision only reads,
 * through the lookup it is handed; writing to the process's environment is a separate last step,
 * which must come before Qt builds the application.
 */
#include "platformchoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

bool namesGnome(const char* desktops) {
    std::istringstream list(desktops);
    std::string desktop;
    while (std::getline(list, desktop, ':')) {
        // "ubuntu: GNOME" as well as "ubuntu:GNOME".
        const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
        // The reverse search's base() lies just past the last non-space; an entry of spaces alone
        // becomes empty.
        desktop.erase(std::find_if_not(desktop.rbegin(), desktop.rend(), space).base(),
                      desktop.end());
        desktop.erase(desktop.begin(), std::find_if_not(desktop.begin(), desktop.end(), space));
        std::transform(desktop.begin(), desktop.end(), desktop.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The whole entry must match: "GNOME-Classic:GNOME" passes by its second entry,
        // "GNOME-Classic" alone does not.
        if (desktop == "gnome") {
            return true;
        }
    }
    return false;
}

} // namespace

std::string preferredPlatform(const std::function<const char*(const char*)>& variable) {
    if (isSet(variable("QT_QPA_PLATFORM"))) {
        return {};
    }
    const char* desktops = variable("XDG_CURRENT_DESKTOP");
    // isSet goes first because namesGnome builds a string from the pointer, which must not be
    // null.
    if (isSet(desktops) && namesGnome(desktops) && isSet(variable("DISPLAY"))) {
        return "xcb;wayland";
    }
    return {};
}

void choosePlatform() {
    const std::string platform =
        preferredPlatform([](const char* name) { return std::getenv(name); });
    if (!platform.empty()) {
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    }
}
