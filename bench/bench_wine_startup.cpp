// Start-up to the first correct frame, and peak working set, of the Windows
// program under Wine against a bare Win32 window, on the display of a Wine
// set-up that is running (tests/wine/wine-setup.sh, its env file sourced:
// WINEPREFIX, DISPLAY, a persistent wineserver).
//
//   bench_wine_startup [--runs N] [--warmup N] [--settle-ms MS] [--also NAME=PATH]...
//                      WINE PROGRAM.exe BARE_WIN32_WINDOW.exe
//
// Each run forks and executes WINE with one of them and times, from the
// fork, the window being mapped (with no window manager, Wine's X window
// is exactly the client area) and the first frame in which its pixel at
// 124,56 (segment a's centre in the program) shows 00FF00; for the program,
// every element's centre is then checked too. The bare windows fill
// themselves with that colour. The Windows process is the Wine process, so
// its peak working set is that process's peak resident set (VmHWM), read
// SETTLE-MS after that frame; then it is killed. The kinds alternate, in an
// order that rotates every round:
//   - the program;
//   - the bare Win32 window, the baseline of the goals;
//   - the bare window with one label of one letter (--label): what showing
//     any text at all costs;
//   - with --also, another Windows program (another build, or a variant of
//     the bare window, to compare a change).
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

struct Kind {
    std::string name;
    std::vector<std::string> argv;
    bool checkAllElements; // the program: every element, not one pixel
    std::vector<double> mappedMs, frameMs, peakKb;
    int wrongFrames = 0;
};

// The median over rounds of A / B within the same round.
double pairedRatio(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ratios.push_back(a[i] / b[i]);
    }
    return median(ratios);
}

int usage() {
    std::fprintf(stderr, "usage: bench_wine_startup [--runs N] [--warmup N] [--settle-ms MS] "
                         "[--also NAME=PATH]... WINE PROGRAM.exe BARE_WIN32_WINDOW.exe\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    int runs = 21;
    int warmup = 2;
    int settleMs = 100;
    std::vector<std::string> paths;
    std::vector<std::pair<std::string, std::string>> also;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--runs" || arg == "--warmup" || arg == "--settle-ms") && i + 1 < argc) {
            const int value = std::atoi(argv[++i]);
            (arg == "--runs" ? runs : arg == "--warmup" ? warmup : settleMs) = value;
        } else if (arg == "--also" && i + 1 < argc) {
            const std::string value = argv[++i];
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos) {
                return usage();
            }
            also.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (arg.rfind("--", 0) == 0) {
            return usage();
        } else {
            paths.push_back(arg);
        }
    }
    const char* display = std::getenv("DISPLAY");
    if (paths.size() != 3 || runs < 1) {
        return usage();
    }
    if (display == nullptr || std::getenv("WINEPREFIX") == nullptr) {
        x11bench::fail("no DISPLAY or WINEPREFIX: source the env file of a Wine set-up first");
    }
    const std::string& wine = paths[0];

    std::vector<Kind> kinds;
    kinds.push_back({"szegmens.exe", {wine, paths[1]}, true, {}, {}, {}});
    kinds.push_back({"bare Win32", {wine, paths[2]}, false, {}, {}, {}});
    kinds.push_back({"bare + label", {wine, paths[2], "--label"}, false, {}, {}, {}});
    for (const auto& [name, path] : also) {
        kinds.push_back({name, {wine, path}, false, {}, {}, {}});
    }

    x11bench::TempDir work;
    const std::string runtimeDir = work.makeRuntimeDir();
    const std::string errLog = work.path() + "/children.err";
    x11bench::Screen screen(display);

    for (int round = 0; round < warmup + runs; ++round) {
        for (std::size_t turn = 0; turn < kinds.size(); ++turn) {
            Kind& kind = kinds[(turn + static_cast<std::size_t>(round)) % kinds.size()];
            XSync(screen.display(), True); // forget the last run's events

            const std::int64_t start = nowNs();
            const pid_t child = x11bench::spawn(kind.argv, display, runtimeDir, errLog);
            const std::int64_t deadline = start + 20'000'000'000;
            std::int64_t mapped = 0;
            const Window window = screen.waitForMap(deadline, &mapped);
            if (window == 0) {
                x11bench::killAndReap(child);
                x11bench::fail(kind.name + " mapped no window");
            }
            const std::int64_t frame = screen.waitForPixel(
                window, kElementCentres[0][0], kElementCentres[0][1], kUnlitRgb, deadline);
            if (frame < 0) {
                x11bench::killAndReap(child);
                x11bench::fail(kind.name + " never showed 00FF00 at 124,56");
            }
            if (kind.checkAllElements) {
                for (const auto& centre : kElementCentres) {
                    if (screen.pixel(window, centre[0], centre[1]) != kUnlitRgb) {
                        ++kind.wrongFrames;
                        break;
                    }
                }
            }
            usleep(static_cast<useconds_t>(settleMs) * 1000);
            const long peak = x11bench::peakRssKb(child);
            x11bench::killAndReap(child);
            screen.waitForDestroy(window, nowNs() + 5'000'000'000);

            if (round >= warmup) {
                kind.mappedMs.push_back(toMs(mapped - start));
                kind.frameMs.push_back(toMs(frame - start));
                kind.peakKb.push_back(static_cast<double>(peak));
            }
        }
    }

    std::printf("start-up under Wine: %d runs of each, alternated, after %d warm-up round(s); "
                "medians, from fork\n",
                runs, warmup);
    std::printf("  %-16s %10s %16s %18s\n", "", "mapped ms", "first frame ms",
                "peak working set kB");
    for (const Kind& kind : kinds) {
        std::printf("  %-16s %10.1f %16.1f %18.0f\n", kind.name.c_str(), median(kind.mappedMs),
                    median(kind.frameMs), median(kind.peakKb));
    }
    const Kind& ours = kinds[0];
    const Kind& bare = kinds[1];
    const Kind& label = kinds[2];
    std::printf("  szegmens.exe first frame / bare Win32 first frame: %.2f  (goal <= 1.2; paired "
                "%.2f)\n",
                median(ours.frameMs) / median(bare.frameMs),
                pairedRatio(ours.frameMs, bare.frameMs));
    std::printf("  szegmens.exe first frame / bare Win32 mapped:      %.2f  (paired %.2f)\n",
                median(ours.frameMs) / median(bare.mappedMs),
                pairedRatio(ours.frameMs, bare.mappedMs));
    std::printf("  szegmens.exe peak working set / bare Win32:        %.3f (goal <= 1.2)\n",
                median(ours.peakKb) / median(bare.peakKb));
    std::printf("  bare + label first frame / bare Win32 first frame: %.2f; peak working set / "
                "bare Win32: %.3f\n",
                median(label.frameMs) / median(bare.frameMs),
                median(label.peakKb) / median(bare.peakKb));
    for (std::size_t i = 3; i < kinds.size(); ++i) {
        std::printf("  %s first frame / bare Win32 first frame: %.2f (paired %.2f); peak working "
                    "set / bare Win32: %.3f\n",
                    kinds[i].name.c_str(), median(kinds[i].frameMs) / median(bare.frameMs),
                    pairedRatio(kinds[i].frameMs, bare.frameMs),
                    median(kinds[i].peakKb) / median(bare.peakKb));
    }
    for (const Kind& kind : kinds) {
        if (kind.wrongFrames > 0) {
            std::printf("  WARNING: %s: in %d run(s) the first frame had segment a but not "
                        "every element unlit\n",
                        kind.name.c_str(), kind.wrongFrames);
        }
    }
    return 0;
}
