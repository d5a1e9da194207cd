#pragma once

// Qt 6.4 ends a program whose platform cannot start (no display, or one
// that does not answer) with an abort, after advice to reinstall the
// application. While one of these lives, the messages Qt gives are held
// back: if the platform fails, the program prints one line instead,
//   szegmens: cannot open the window: no display (REASONS)
// with the platform's own reasons, and exits with status 1. Once the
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
