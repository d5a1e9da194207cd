// Start-up to the first correct frame, and peak working set, of the Windows
// program under Wine against the plain rendition of its window and a bare
// Win32 window, on the display of a Wine set-up that is running
// (tests/wine/wine-setup.sh, its env file sourced: WINEPREFIX, DISPLAY, a
// persistent wineserver).
//
//   bench_wine_startup [--runs N] [--warmup N] [--settle-ms MS] [--also NAME=PATH]...
//                      WINE PROGRAM.exe BARE_WIN32_WINDOW.exe PLAIN_WIN32_WINDOW.exe
//
// Each run forks and executes WINE with one of them and times, from the
// fork, the window being mapped (with no window manager, Wine's X window
// is exactly the client area) and the first frame in which its pixel at
// 124,56 (segment a's centre in the program) shows 00FF00; for the program,
// and the plain rendition, every element's centre is then checked too. The
// bare windows fill themselves with that colour. The Windows process is the Wine process, so
// its peak working set is that process's peak resident set (VmHWM), read
// SETTLE-MS after that frame; then it is killed. The kinds alternate, in an
// order that rotates every round:
//   - the program;
//   - the plain rendition of its window (bench/win32/plain_win32_window.cpp), a
//     baseline;
//   - the bare Win32 window;
//   - the bare window with one label of one letter (--label): what showing
//     any text at all costs;
//   - with --also, another Windows program (another build, or a variant of
//     the bare window, to compare a change).
#include "record.h"
#include "startupbench.h"
#include "x11bench.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using x11bench::kElementCentres;
using x11bench::kUnlitRgb;
using x11bench::median;
using x11bench::nowNs;
using x11bench::toMs;

namespace {

int usage() {
    std::fprintf(stderr, "usage: bench_wine_startup [--runs N] [--warmup N] [--settle-ms MS] "
                         "[--also NAME=PATH]... WINE PROGRAM.exe BARE_WIN32_WINDOW.exe "
                         "PLAIN_WIN32_WINDOW.exe\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    x11bench::StartupOptions options;
    options.runs = 21;
    if (!x11bench::parseStartupOptions(argc, argv, options) || options.paths.size() != 4) {
        return usage();
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || std::getenv("WINEPREFIX") == nullptr) {
        x11bench::fail("no DISPLAY or WINEPREFIX: source the env file of a Wine set-up first");
    }
    const std::string& wine = options.paths[0];

    std::vector<x11bench::StartupKind> kinds;
    kinds.push_back({"szegmens.exe", {wine, options.paths[1]}, true, {}, {}, {}});
    kinds.push_back({"bare Win32", {wine, options.paths[2]}, false, {}, {}, {}});
    kinds.push_back({"bare + label", {wine, options.paths[2], "--label"}, false, {}, {}, {}});
    kinds.push_back({"plain Win32", {wine, options.paths[3]}, true, {}, {}, {}});
    for (const auto& [name, path] : options.also) {
        kinds.push_back({name, {wine, path}, false, {}, {}, {}});
    }

    x11bench::TempDir work;
    const std::string runtimeDir = work.makeRuntimeDir();
    const std::string errLog = work.path() + "/children.err";
    x11bench::Screen screen(display);

    x11bench::runStartupRounds(kinds, screen, display, runtimeDir, errLog, options);

    x11bench::printStartupSummary("start-up under Wine", "peak working set", kinds, 1, 3, options);
    const x11bench::StartupKind& ours = kinds[0];
    const x11bench::StartupKind& bare = kinds[1];
    const x11bench::StartupKind& plain = kinds[3];

    x11bench::recordKinds("win32.startup", kinds);
    benchrecord::record("win32.startup.paired.frame_over_bare_frame",
                        x11bench::pairedRatio(ours.frameMs, bare.frameMs));
    benchrecord::record("win32.startup.paired.frame_over_plain",
                        x11bench::pairedRatio(ours.frameMs, plain.frameMs));
    for (std::size_t i = 4; i < kinds.size(); ++i) {
        benchrecord::record("win32.startup.paired." + benchrecord::slug(kinds[i].name) +
                                "_over_plain",
                            x11bench::pairedRatio(kinds[i].frameMs, plain.frameMs));
    }
    return 0;
}
