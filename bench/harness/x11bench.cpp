/*
 * Starts an X server and the programs to measure, and watches their windows from outside over an X
 * connection of its own. Screen listens on the root window, so it learns of top-level windows of
 * other clients being mapped and destroyed, and reads their pixels back from the server. Times are
 * nanoseconds of one monotonic clock, and the waits take absolute deadlines on it, so one deadline
 * can span several waits. A failed set-up ends the process, while a wait that runs out returns a
 * value for the caller to judge.
 */
#include "x11bench.h"

#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace x11bench {

namespace {

// Reading a pixel of a window that has just gone is not an error here.
int ignoreXError(Display*, XErrorEvent*) {
    // Xlib's default handler would end the process; returning lets the caller go on.
    return 0;
}

// FIELD is matched as a prefix and should include its colon. strtol skips the blanks and stops at
// the unit, so "VmHWM:   51200 kB" gives 51200. The result is -1 if the file cannot be read or has
// no such line.
long statusFieldKb(const std::string& path, const char* field) {
    std::ifstream status(path);
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) {
            return std::strtol(line.c_str() + length, nullptr, 10);
        }
    }
    return -1;
}

} // namespace

std::int64_t nowNs() {
    // Monotonic, so setting the system's clock during a run cannot distort a difference.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double toMs(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

void fail(const std::string& message) {
    std::fprintf(stderr, "bench: %s\n", message.c_str());
    // exit does not unwind the stack: destructors of the callers' local objects do not run. A
    // local TempDir thus stays on disk, with the error log a message may point to.
    std::exit(1);
}

Xvfb::Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
        fail("pipe failed");
    }
    pid_ = fork();
    if (pid_ < 0) {
        fail("fork failed");
    }
    if (pid_ == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        // -displayfd lets the server choose a free display and report it through the pipe. Depth
        // 24 is what Screen::pixel relies on, and -noreset keeps the server from resetting
        // whenever its last client leaves.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
               "tcp", "-br", "-noreset", static_cast<char*>(nullptr));
        // Reached only if exec failed. _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }
    // With the parent's copy of the write end open, read would never see end of file if Xvfb died.
    close(fds[1]);
    // Xvfb writes the number of the display it took, then a newline.
    const std::int64_t deadline = nowNs() + 20'000'000'000;
    std::string number;
    // Read bytewise up to the newline, since the number may have several digits: "12\n" becomes
    // ":12".
    while (number.empty() || number.back() != '\n') {
        pollfd readable{fds[0], POLLIN, 0};
        const int left = static_cast<int>((deadline - nowNs()) / 1'000'000);
        if (left <= 0 || poll(&readable, 1, left) <= 0) {
            fail("Xvfb did not start (is it installed?)");
        }
        char c = 0;
        if (read(fds[0], &c, 1) != 1) {
            fail("Xvfb did not start (is it installed?)");
        }
        number += c;
    }
    close(fds[0]);
    number.pop_back();
    name_ = ":" + number;
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

TempDir::TempDir() {
    char pattern[] = "/tmp/szegmens-bench-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
    if (mkdtemp(pattern) == nullptr) {
        fail("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The overload with an error code does not throw, as a destructor must not.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    if (error) {
        std::fprintf(stderr, "bench: could not remove %s\n", path_.c_str());
    }
}

std::string TempDir::makeRuntimeDir() const {
    const std::string dir = path_ + "/runtime";
    // XDG_RUNTIME_DIR should be open to its owner alone, hence 0700. A second call on the same
    // object fails, as the folder exists.
    if (mkdir(dir.c_str(), 0700) != 0) {
        fail("cannot make " + dir);
    }
    return dir;
}

// Returns right after the fork. A failed exec is seen only as a line in ERRLOG and a child that
// exits with 127.
pid_t spawn(const std::vector<std::string>& argv, const std::string& display,
            const std::string& runtimeDir, const std::string& errLog) {
    const pid_t child = fork();
    if (child < 0) {
        fail("fork failed");
    }
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        const int err = open(errLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(err >= 0 ? err : null, STDERR_FILENO);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Settings inherited from the caller could change the scale, and with it where the pixels
        // lie, or the style and the logging work.
        for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_DEBUG_PLUGINS",
                                 "QT_LOGGING_RULES", "QT_STYLE_OVERRIDE"}) {
            unsetenv(name);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        // execv does not search PATH, so argv[0] must be a path.
        execv(args[0], args.data());
        std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    return child;
}

void killAndReap(pid_t child) {
    kill(child, SIGKILL);
    // Waits until the child is really gone, leaving no zombie and no load on the next run.
    waitpid(child, nullptr, 0);
}

long peakRssKb(pid_t pid) {
    return statusFieldKb("/proc/" + std::to_string(pid) + "/status", "VmHWM:");
}

long currentRssKb() {
    return statusFieldKb("/proc/self/status", "VmRSS:");
}

Screen::Screen(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) {
        fail("cannot open display " + display);
    }
    // The handler holds for the whole process, not for this connection alone.
    XSetErrorHandler(ignoreXError);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, True);
}

Screen::~Screen() {
    XCloseDisplay(display_);
}

bool Screen::nextEvent(XEvent* event, std::int64_t deadlineNs) {
    // XPending also flushes requests, and events already queued are delivered even after the
    // deadline.
    while (XPending(display_) == 0) {
        const std::int64_t left = deadlineNs - nowNs();
        if (left <= 0) {
            return false;
        }
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        // Rounded up, so a rest below 1 ms does not become a busy loop of zero timeouts: 2.5 ms
        // left polls for 3. The cap of 1000 keeps the value within an int.
        const int ms = static_cast<int>(std::min<std::int64_t>(left / 1'000'000 + 1, 1000));
        poll(&readable, 1, ms);
    }
    XNextEvent(display_, event);
    return true;
}

Window Screen::waitForMap(std::int64_t deadlineNs, std::int64_t* mappedAt) {
    XEvent event;
    while (nextEvent(&event, deadlineNs)) {
        // Override-redirect windows, such as menus and tooltips, are passed over. The time is when
        // the event is taken from the queue.
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            *mappedAt = nowNs();
            return event.xmap.window;
        }
    }
    return 0;
}

bool Screen::waitForDestroy(Window window, std::int64_t deadlineNs) {
    XEvent event;
    // Other events met on the way are dropped, a MapNotify included, so start the next program
    // only after this returns.
    while (nextEvent(&event, deadlineNs)) {
        if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
            return true;
        }
    }
    return false;
}

std::uint32_t Screen::pixel(Window window, int x, int y) {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        // Cannot equal a real pixel, as those are masked to 24 bits; a vanished window simply
        // never matches.
        return 0xFFFFFFFFU;
    }
    // On a TrueColor visual of depth 24 the pixel value is 0xRRGGBB.
    const auto value = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFFUL);
    XDestroyImage(image);
    return value;
}

std::int64_t Screen::waitForPixel(Window window, int x, int y, std::uint32_t rgb,
                                  std::int64_t deadlineNs, int pollUs) {
    for (;;) {
        // The clock is read after the pixel, so the time is never earlier than the sight of it.
        // The pixel is checked at least once, even past the deadline.
        const bool match = pixel(window, x, y) == rgb;
        const std::int64_t now = nowNs();
        if (match) {
            return now;
        }
        if (now > deadlineNs) {
            return -1;
        }
        if (pollUs > 0) {
            usleep(static_cast<useconds_t>(pollUs));
        }
    }
}

void Screen::origin(Window window, int* x, int* y) {
    Window child = 0;
    // Translates the window's own 0,0 into root coordinates. CHILD is only there because the call
    // demands it.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, x, y, &child);
}

double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) {
        return std::nan("");
    }
    std::sort(samples.begin(), samples.end());
    const auto n = static_cast<double>(samples.size());
    // Nearest rank, without interpolation: 10 samples at q = 0.95 give ceil(9.5) = 10, the
    // largest. At q = 0 the rank 0 is raised to 1, the smallest.
    auto rank = static_cast<std::size_t>(std::ceil(q * n));
    rank = std::clamp<std::size_t>(rank, 1, samples.size());
    return samples[rank - 1];
}

double median(const std::vector<double>& samples) {
    if (samples.empty()) {
        return std::nan("");
    }
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // An even count averages the middle two: {1, 2, 3, 10} gives 2.5.
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

} // namespace x11bench
