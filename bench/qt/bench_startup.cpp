// Start-up to the first correct frame, and peak memory, of the program
// against the plain rendition of its window, a bare Qt window and a raw
// Xlib window, on a private Xvfb.
//
//   bench_startup [--runs N] [--warmup N] [--settle-ms MS] [--also NAME=PATH]...
//                 PROGRAM BARE_QT_WINDOW PLAIN_QT_WINDOW
//
// Each run forks and executes one of them and times, from the fork, the
// window being mapped and the first frame in which its pixel at 124,56
// (segment a's centre in the program) shows 00FF00; for the program, every
// element's centre is then checked too. The bare windows fill themselves
// with that colour, and the plain rendition draws every element unlit. The
// child's peak resident set (VmHWM) is read SETTLE-MS after that frame,
// then the child is killed. The kinds alternate, in an order that rotates
// every round:
//   - the program;
//   - the plain rendition of its window (bench/qt/plain_qt_window.cpp), a
//     baseline, compared round by round;
//   - the bare Qt window, the other baseline;
//   - a raw Xlib window, the floor of any window on this server;
//   - the bare Qt window with one label of one letter (BARE_QT_WINDOW
//     --label): what showing any text at all costs;
//   - with --also, another build of the program (to compare a change).
#include "record.h"
#include "startupbench.h"
#include "x11bench.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using x11bench::kElementCentres;
using x11bench::kUnlitRgb;
using x11bench::median;
using x11bench::nowNs;
using x11bench::toMs;

namespace {

constexpr int kWidth = 304;
constexpr int kHeight = 297;

// The floor: one X window whose background is the colour, nothing else.
int runRawXlibWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 153, 109, kWidth,
                                              kHeight, 0, 0, kUnlitRgb);
    XStoreName(display, window, "raw Xlib window");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    XFlush(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

int usage() {
    std::fprintf(stderr, "usage: bench_startup [--runs N] [--warmup N] [--settle-ms MS] "
                         "[--also NAME=PATH]... PROGRAM BARE_QT_WINDOW PLAIN_QT_WINDOW\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--raw-xlib-window") == 0) {
        return runRawXlibWindow();
    }
    x11bench::StartupOptions options;
    options.runs = 15;
    if (!x11bench::parseStartupOptions(argc, argv, options) || options.paths.size() != 3) {
        return usage();
    }

    std::vector<x11bench::StartupKind> kinds;
    kinds.push_back({"szegmens", {options.paths[0]}, true, {}, {}, {}});
    kinds.push_back({"bare Qt window", {options.paths[1]}, false, {}, {}, {}});
    kinds.push_back(
        {"raw Xlib window", {"/proc/self/exe", "--raw-xlib-window"}, false, {}, {}, {}});
    kinds.push_back({"bare Qt + label", {options.paths[1], "--label"}, false, {}, {}, {}});
    kinds.push_back({"plain Qt window", {options.paths[2]}, true, {}, {}, {}});
    for (const auto& [name, path] : options.also) {
        kinds.push_back({name, {path}, true, {}, {}, {}});
    }
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) > 0) {
        kinds[2].argv[0] = self;
    }

    x11bench::TempDir work;
    const std::string runtimeDir = work.makeRuntimeDir();
    const std::string errLog = work.path() + "/children.err";
    x11bench::Xvfb server;
    x11bench::Screen screen(server.name());

    x11bench::runStartupRounds(kinds, screen, server.name(), runtimeDir, errLog, options);

    x11bench::printStartupSummary("start-up", "peak RSS", kinds, 1, 4, options);
    const x11bench::StartupKind& ours = kinds[0];
    const x11bench::StartupKind& bare = kinds[1];
    const x11bench::StartupKind& label = kinds[3];
    const x11bench::StartupKind& plain = kinds[4];

    x11bench::recordKinds("qt.startup", kinds);
    benchrecord::record("qt.startup.paired.frame_over_bare_mapped",
                        x11bench::pairedRatio(ours.frameMs, bare.mappedMs));
    benchrecord::record("qt.startup.paired.label_over_bare_mapped",
                        x11bench::pairedRatio(label.frameMs, bare.mappedMs));
    benchrecord::record("qt.startup.paired.frame_over_plain",
                        x11bench::pairedRatio(ours.frameMs, plain.frameMs));
    for (std::size_t i = 5; i < kinds.size(); ++i) {
        benchrecord::record("qt.startup.paired." + benchrecord::slug(kinds[i].name) + "_over_plain",
                            x11bench::pairedRatio(kinds[i].frameMs, plain.frameMs));
    }
    return 0;
}
