// Instructions to the first frame, counted by callgrind, of the program
// against the plain rendition of its window, on a private Xvfb.
//
//   bench_startup_instructions [--runs N] [--warmup N] [--also NAME=PATH]...
//                              PROGRAM PLAIN_QT_WINDOW
//
// Each run starts one of them under `valgrind --tool=callgrind`, which
// dumps its counts as the first QBackingStore::flush() returns: the first
// frame the window puts on the screen. Everything the process ran from its
// first instruction (the dynamic loader's too) to there is counted; other
// threads' and forked processes' are not. The run then stops the program,
// checks that every element's centre shows 00FF00 in that frame, and ends
// it. The kinds alternate, in an order that rotates every round:
//   - the program;
//   - the plain rendition of its window (bench/qt/plain_qt_window.cpp), the
//     baseline;
//   - with --also, another build of the program (to compare a change).
// Counts are steady to about 0.1 % from run to run, on a busy machine too,
// where wall time is not; a few runs are enough.
#include "record.h"
#include "startupbench.h"
#include "x11bench.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using x11bench::kElementCentres;
using x11bench::kUnlitRgb;
using x11bench::median;
using x11bench::nowNs;

namespace {

struct Kind {
    std::string name;
    std::string path;
    std::vector<double> instructions;
    int wrongFrames = 0;
};

// The "summary:" line of a whole callgrind dump, or -1 while it is not all
// written yet.
double dumpedInstructions(const std::string& file) {
    std::ifstream dump(file);
    std::string line;
    double summary = -1;
    bool complete = false;
    while (std::getline(dump, line)) {
        if (line.rfind("summary:", 0) == 0) {
            summary = std::atof(line.c_str() + 8);
        } else if (line.rfind("totals:", 0) == 0) {
            complete = true; // the dump's last line
        }
    }
    return complete ? summary : -1;
}

int usage() {
    std::fprintf(stderr, "usage: bench_startup_instructions [--runs N] [--warmup N] "
                         "[--also NAME=PATH]... PROGRAM PLAIN_QT_WINDOW\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    x11bench::StartupOptions options;
    options.runs = 5;
    options.warmup = 1;
    if (!x11bench::parseStartupOptions(argc, argv, options) || options.paths.size() != 2) {
        return usage();
    }
    std::vector<Kind> kinds;
    kinds.push_back({"szegmens", options.paths[0], {}});
    kinds.push_back({"plain Qt window", options.paths[1], {}});
    for (const auto& [name, path] : options.also) {
        kinds.push_back({name, path, {}});
    }

    x11bench::TempDir work;
    const std::string runtimeDir = work.makeRuntimeDir();
    const std::string errLog = work.path() + "/children.err";
    x11bench::Xvfb server;
    x11bench::Screen screen(server.name());

    for (int round = 0; round < options.warmup + options.runs; ++round) {
        for (std::size_t turn = 0; turn < kinds.size(); ++turn) {
            Kind& kind = kinds[(turn + static_cast<std::size_t>(round)) % kinds.size()];
            XSync(screen.display(), True); // forget the last run's events
            const std::string out =
                work.path() + "/callgrind." + std::to_string(round) + "." + std::to_string(turn);
            const pid_t child = x11bench::spawn({"/usr/bin/valgrind", "--tool=callgrind", "--quiet",
                                                 "--callgrind-out-file=" + out + ".%p",
                                                 "--dump-after=QBackingStore::flush*", kind.path},
                                                server.name(), runtimeDir, errLog);
            const std::int64_t deadline = nowNs() + 180'000'000'000;
            std::int64_t mapped = 0;
            const Window window = screen.waitForMap(deadline, &mapped);
            if (window == 0) {
                x11bench::killAndReap(child);
                x11bench::fail(kind.name + " mapped no window; see its errors in " + errLog);
            }
            const std::string firstDump = out + "." + std::to_string(child) + ".1";
            double counted = -1;
            while ((counted = dumpedInstructions(firstDump)) < 0) {
                if (nowNs() > deadline) {
                    x11bench::killAndReap(child);
                    x11bench::fail(kind.name + " flushed no frame under callgrind");
                }
                usleep(20'000);
            }
            // What that frame showed, before anything else is drawn.
            kill(child, SIGSTOP);
            for (const auto& centre : kElementCentres) {
                if (screen.pixel(window, centre[0], centre[1]) != kUnlitRgb) {
                    ++kind.wrongFrames;
                    break;
                }
            }
            x11bench::killAndReap(child);
            screen.waitForDestroy(window, nowNs() + 5'000'000'000);
            if (round >= options.warmup) {
                kind.instructions.push_back(counted);
            }
        }
    }

    std::printf("start-up, instructions to the first frame (callgrind): %d runs of each, "
                "alternated, after %d warm-up round(s)\n",
                options.runs, options.warmup);
    std::printf("  %-16s %14s %14s %14s\n", "", "median", "min", "max");
    for (const Kind& kind : kinds) {
        const auto [low, high] =
            std::minmax_element(kind.instructions.begin(), kind.instructions.end());
        std::printf("  %-16s %14.0f %14.0f %14.0f\n", kind.name.c_str(), median(kind.instructions),
                    *low, *high);
    }
    const Kind& plain = kinds[1];
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i == 1) {
            continue;
        }
        std::printf("  %s / plain Qt window: %.4f (paired %.4f)\n", kinds[i].name.c_str(),
                    median(kinds[i].instructions) / median(plain.instructions),
                    x11bench::pairedRatio(kinds[i].instructions, plain.instructions));
    }
    benchrecord::record("qt.instructions.runs",
                        static_cast<double>(kinds.front().instructions.size()));
    for (const Kind& kind : kinds) {
        const std::string name = "qt.instructions." + benchrecord::slug(kind.name);
        benchrecord::record(name + ".median", median(kind.instructions));
        benchrecord::record(name + ".wrong_frames", kind.wrongFrames);
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i != 1) {
            benchrecord::record("qt.instructions.paired." + benchrecord::slug(kinds[i].name) +
                                    "_over_plain",
                                x11bench::pairedRatio(kinds[i].instructions, plain.instructions));
        }
    }
    for (const Kind& kind : kinds) {
        if (kind.wrongFrames > 0) {
            std::printf("  WARNING: %s: in %d run(s) the first frame did not show every element "
                        "unlit\n",
                        kind.name.c_str(), kind.wrongFrames);
        }
    }
    return 0;
}
