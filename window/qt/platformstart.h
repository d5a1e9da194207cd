#pragma once

// Qt 6.4 ends a program whose platform cannot start (no display, or one
// that does not answer) with an abort, after advice to reinstall the
// application. While one of these lives, the messages Qt gives are held
// back: if the platform fails, the program prints one line instead,
//   szegmens: cannot open the window: no display (REASONS)
// with the platform's own reasons, and exits with status 1. Where Qt found
// no plugin for the platform it tried, the line says so instead, and what
// to install (or, for Wayland, that X11 can serve):
//   szegmens: cannot open the window: no Qt platform plugin for that display
//   (REASONS); install qt6-wayland or set QT_QPA_PLATFORM=xcb Once the
// application is built, succeeded() lets the held messages out to the
// handler that was there before, as if nothing had held them.
class PlatformStart {
public:
    PlatformStart();
    ~PlatformStart();
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    void succeeded();
};
