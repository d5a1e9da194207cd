// Start-up to the first correct frame, and peak memory, of the program
// against a bare Qt window and a raw Xlib window, on a private Xvfb.
//
//   bench_startup [--runs N] [--warmup N] [--settle-ms MS] [--also NAME=PATH]...
//                 PROGRAM BARE_QT_WINDOW
//
// Each run forks and executes one of them and times, from the fork, the
// window being mapped and the first frame in which its pixel at 124,56
// (segment a's centre in the program) shows 00FF00; for the program, every
// element's centre is then checked too. The bare windows fill themselves
// with that colour. The child's peak resident set (VmHWM) is read SETTLE-MS
// after that frame, then the child is killed. The kinds alternate, in an
// order that rotates every round:
//   - the program;
//   - the bare Qt window, the baseline of the goals;
//   - a raw Xlib window, the floor of any window on this server;
//   - the bare Qt window with one label of one letter (BARE_QT_WINDOW
//     --label): what showing any text at all costs;
//   - with --also, another build of the program (to compare a change).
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

struct Kind {
    std::string name;
    std::vector<std::string> argv;
    bool checkAllElements; // the program: every element, not one pixel
    std::vector<double> mappedMs, frameMs, peakKb;
    int wrongFrames = 0;
};

// The median over rounds of A / B within the same round: steadier than the
// ratio of the medians when the machine's speed drifts during the run.
double pairedRatio(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ratios.push_back(a[i] / b[i]);
    }
    return median(ratios);
}

int usage() {
    std::fprintf(stderr, "usage: bench_startup [--runs N] [--warmup N] [--settle-ms MS] "
                         "[--also NAME=PATH]... PROGRAM BARE_QT_WINDOW\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--raw-xlib-window") == 0) {
        return runRawXlibWindow();
    }
    int runs = 15;
    int warmup = 2;
    int settleMs = 100;
    std::vector<std::string> programs;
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
            programs.push_back(arg);
        }
    }
    if (programs.size() != 2 || runs < 1) {
        return usage();
    }

    std::vector<Kind> kinds;
    kinds.push_back({"szegmens", {programs[0]}, true, {}, {}, {}});
    kinds.push_back({"bare Qt window", {programs[1]}, false, {}, {}, {}});
    kinds.push_back(
        {"raw Xlib window", {"/proc/self/exe", "--raw-xlib-window"}, false, {}, {}, {}});
    kinds.push_back({"bare Qt + label", {programs[1], "--label"}, false, {}, {}, {}});
    for (const auto& [name, path] : also) {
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

    for (int round = 0; round < warmup + runs; ++round) {
        for (std::size_t turn = 0; turn < kinds.size(); ++turn) {
            Kind& kind = kinds[(turn + static_cast<std::size_t>(round)) % kinds.size()];
            XSync(screen.display(), True); // forget the last run's events

            const std::int64_t start = nowNs();
            const pid_t child = x11bench::spawn(kind.argv, server.name(), runtimeDir, errLog);
            const std::int64_t deadline = start + 20'000'000'000;
            std::int64_t mapped = 0;
            const Window window = screen.waitForMap(deadline, &mapped);
            if (window == 0) {
                x11bench::killAndReap(child);
                x11bench::fail(kind.name + " mapped no window; see its errors in " + errLog);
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

    std::printf("start-up: %d runs of each, alternated, after %d warm-up round(s); "
                "medians, from fork\n",
                runs, warmup);
    std::printf("  %-16s %10s %16s %14s\n", "", "mapped ms", "first frame ms", "peak RSS kB");
    for (const Kind& kind : kinds) {
        std::printf("  %-16s %10.1f %16.1f %14.0f\n", kind.name.c_str(), median(kind.mappedMs),
                    median(kind.frameMs), median(kind.peakKb));
    }
    const Kind& ours = kinds[0];
    const Kind& bare = kinds[1];
    std::printf("  szegmens first frame / bare Qt mapped:      %.2f  (goal <= 1.5; paired %.2f)\n",
                median(ours.frameMs) / median(bare.mappedMs),
                pairedRatio(ours.frameMs, bare.mappedMs));
    const Kind& label = kinds[3];
    std::printf("  bare Qt + label first frame / bare Qt mapped: %.2f (paired %.2f); peak RSS / "
                "bare Qt: %.3f\n",
                median(label.frameMs) / median(bare.mappedMs),
                pairedRatio(label.frameMs, bare.mappedMs),
                median(label.peakKb) / median(bare.peakKb));
    for (std::size_t i = 4; i < kinds.size(); ++i) {
        std::printf("  %s first frame / bare Qt mapped: %.2f (paired %.2f); peak RSS / bare Qt: "
                    "%.3f\n",
                    kinds[i].name.c_str(), median(kinds[i].frameMs) / median(bare.mappedMs),
                    pairedRatio(kinds[i].frameMs, bare.mappedMs),
                    median(kinds[i].peakKb) / median(bare.peakKb));
    }
    std::printf("  szegmens first frame / bare Qt first frame: %.2f\n",
                median(ours.frameMs) / median(bare.frameMs));
    std::printf("  szegmens peak RSS / bare Qt peak RSS:       %.3f (goal <= 1.15)\n",
                median(ours.peakKb) / median(bare.peakKb));
    for (const Kind& kind : kinds) {
        if (kind.wrongFrames > 0) {
            std::printf("  WARNING: %s: in %d run(s) the first frame had segment a but not "
                        "every element unlit\n",
                        kind.name.c_str(), kind.wrongFrames);
        }
    }
    return 0;
}
