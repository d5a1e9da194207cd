#pragma once

// The window's texts are UTF-8, and Qt writes the title into the X window
// property that window managers and tools read (WM_NAME) through Xlib in
// the character set of the process's locale. In a locale whose text is not
// UTF-8, Qt 6.4 writes the title's UTF-8 bytes there as Latin-1, and
// Qt 6.8 switches to UTF-8 itself with a warning on standard error. Such a
// locale is what a program gets with no LANG or LC_* set (as cron, a
// service manager or a bare terminal starts it), with LANG=C or LC_ALL=C
// set on purpose, and with a UTF-8 locale that is not installed (a LANG
// brought over ssh, a minimal system), for which the C library takes "C".
//
// So before Qt starts, this asks the C library which locale it takes from
// the environment. Where that locale's text is not UTF-8, or where some
// category's locale is not installed (the C library then keeps "C" for
// every category, the text too), it changes the environment, from which
// Qt takes the locale again, so that the text (LC_CTYPE) is the user's own
// where that is UTF-8 and C.UTF-8, which every Debian has, otherwise, and
// every other category keeps what the user chose for it: LC_ALL, which
// would override LC_CTYPE, is written out as each other category's
// variable, and a category whose locale is not installed is named "C", as
// the C library falls back to, so that the rest still loads. The
// process's own locale is left as it was.
void chooseTextLocale();
