#pragma once

// What the X11 benchmarks share: a private Xvfb, starting a program on it,
// watching its window appear and reading its pixels, and a few statistics.

#include <X11/Xlib.h>

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace x11bench {

// The program's window as the benchmarks see it: its two greens as
// 0xRRGGBB, and each element's centre pixel, a … g and the point.
inline constexpr std::uint32_t kUnlitRgb = 0x00FF00;
inline constexpr std::uint32_t kLitRgb = 0x00C000;
inline constexpr std::array<std::array<int, 2>, 8> kElementCentres{
    {{124, 56}, {168, 92}, {168, 164}, {124, 200}, {80, 164}, {80, 92}, {124, 128}, {180, 212}}};

// Nanoseconds on the monotonic clock.
std::int64_t nowNs();
double toMs(std::int64_t ns);

// Prints "bench: MESSAGE" on standard error and exits with status 1.
[[noreturn]] void fail(const std::string& message);

// An Xvfb of our own on a free display (it picks one with -displayfd),
// 24-bit, black root, no TCP; ended when this goes.
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& name() const { return name_; } // ":N"

private:
    pid_t pid_ = -1;
    std::string name_;
};

// A temporary folder, removed with what is in it when this goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Makes PATH/runtime, private to this user, for the programs started
    // here; returns its path.
    std::string makeRuntimeDir() const;

private:
    std::string path_;
};

// Starts PROGRAM with ARGS on DISPLAY, with a runtime folder of its own and
// none of the Qt variables of our own environment that change what it does.
// Its standard error goes to ERRLOG, its standard output to /dev/null.
pid_t spawn(const std::vector<std::string>& argv, const std::string& display,
            const std::string& runtimeDir, const std::string& errLog);

// Ends CHILD (SIGKILL) and reaps it.
void killAndReap(pid_t child);

// The child's peak resident set (VmHWM), in kB; -1 if it cannot be read.
long peakRssKb(pid_t pid);
// Our own resident set now (VmRSS), in kB.
long currentRssKb();

// A connection of our own to the server that watches top-level windows
// come and go.
class Screen {
public:
    explicit Screen(const std::string& display);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Display* display() const { return display_; }

    // Waits for a top-level window to be mapped; 0 if none is by DEADLINE.
    // The time the map was seen is left in *mappedAt.
    Window waitForMap(std::int64_t deadlineNs, std::int64_t* mappedAt);
    // Waits until WINDOW is destroyed, or DEADLINE passes.
    bool waitForDestroy(Window window, std::int64_t deadlineNs);
    // The pixel at X,Y of WINDOW as 0xRRGGBB; 0xFFFFFFFF if it cannot be read.
    std::uint32_t pixel(Window window, int x, int y);
    // Polls the pixel every POLLUS microseconds until it is RGB; the time it
    // was first seen, or -1 at DEADLINE.
    std::int64_t waitForPixel(Window window, int x, int y, std::uint32_t rgb,
                              std::int64_t deadlineNs, int pollUs = 50);
    // WINDOW's top-left corner in root coordinates.
    void origin(Window window, int* x, int* y);

private:
    bool nextEvent(XEvent* event, std::int64_t deadlineNs);

    Display* display_ = nullptr;
};

// Statistics over samples; quantile by nearest rank, Q in [0, 1].
double quantile(std::vector<double> samples, double q);
double median(const std::vector<double>& samples);

} // namespace x11bench
