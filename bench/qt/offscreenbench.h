#pragma once

// What the in-process benchmarks share: their one option, the offscreen
// platform, and the window shown and exposed before the first press.

#include <QByteArray>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace offscreenbench {

// Reads "[--presses N]" into `presses`; on anything else prints the usage
// of `program` and returns false.
inline bool readPresses(int argc, char* argv[], const char* program, long& presses) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--presses") == 0 && i + 1 < argc) {
            presses = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--presses N]\n", program);
            return false;
        }
    }
    return true;
}

// The offscreen platform unless one is named; call before QApplication.
inline void preferOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// Shows the window and waits until it is exposed; ends `program` with
// status 1 if it never is.
inline void showExposed(QWidget& window, const char* program) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "%s: the window was never exposed\n", program);
        std::exit(1);
    }
}

} // namespace offscreenbench
