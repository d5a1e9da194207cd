#pragma once

#include <functional>
#include <string>

// The window's texts are UTF-8, and Qt writes the title into the X window
// property that window managers and tools read (WM_NAME) through Xlib in
// the character set of the process's locale. Started in the POSIX locale
// (no LANG or LC_* set, as cron, a service manager or a bare terminal starts
// it), Qt 6.4 writes the title's UTF-8 bytes there as Latin-1, and Qt 6.8
// switches to UTF-8 itself with a warning on standard error. So before Qt
// starts, a locale whose character type is "C" or "POSIX" becomes C.UTF-8,
// which is the same locale with UTF-8 text and which every Debian has.
// From the environment (`variable` gives a variable's value, or null when
// it is not set), the variable to set to "C.UTF-8": LC_ALL when it is set
// (and not empty), else LC_CTYPE; empty when the locale's character type is
// named otherwise (a locale the user chose stays theirs).
std::string textLocaleVariable(const std::function<const char*(const char*)>& variable);

// Sets that variable, if any, in this process's environment.
void chooseTextLocale();
