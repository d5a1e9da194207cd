#pragma once

#include <functional>
#include <string>

// Which Qt platform the program asks for, made before the application
// exists, from the environment (`variable` gives a variable's value, or null
// when it is not set):
//   - QT_QPA_PLATFORM set (and not empty): the user's choice holds, and the
//     program asks for nothing;
//   - a GNOME desktop (XDG_CURRENT_DESKTOP, a list separated by ':', names
//     GNOME in any case) with an X display (DISPLAY set): "xcb;wayland".
//     GNOME draws no frames for Wayland windows; through Xwayland the window
//     gets GNOME's own frame. Wayland stays the fallback where there is no
//     Xwayland;
//   - otherwise nothing: Qt's own choice.
// Empty for "nothing".
std::string preferredPlatform(const std::function<const char*(const char*)>& variable);

// Puts the preferred platform, if any, into QT_QPA_PLATFORM of this process.
void choosePlatform();
