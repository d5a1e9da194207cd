/*
 * Times windows from fork to first correct frame, then turns the samples into printed ratios and
 * recorded figures. A caller parses its options, builds the kinds and runs the rounds, which
 * append one sample per kept round to three vectors in each kind; the summary and the recorder
 * only read those vectors. Sample i of every kind comes from the same round, which is what lets
 * ratios be paired by index. One failed start ends the whole process, so the vectors never have
 * gaps.
 */
#include "startupbench.h"

#include "record.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace x11bench {

// A flag that lacks its value, being the last argument, falls through to the "--" branch and is
// refused. How many paths are needed is left to the caller to check.
bool parseStartupOptions(int argc, char* argv[], StartupOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--runs" || arg == "--warmup" || arg == "--settle-ms") && i + 1 < argc) {
            const int value = std::atoi(argv[++i]);
            (arg == "--runs"     ? options.runs
             : arg == "--warmup" ? options.warmup
                                 : options.settleMs) = value;
        } else if (arg == "--also" && i + 1 < argc) {
            const std::string value = argv[++i];
            // The first '=' splits, so "old=/opt/a=b" gives the name "old" and the path
            // "/opt/a=b".
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos) {
                return false;
            }
            options.also.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            options.paths.push_back(arg);
        }
    }
    // atoi turns text that is no number into 0, so "--runs x" is refused here. At least one round
    // must be kept, or the medians would have no samples.
    return options.runs >= 1;
}

void runStartupRounds(std::vector<StartupKind>& kinds, Screen& screen, const std::string& display,
                      const std::string& runtimeDir, const std::string& errLog,
                      const StartupOptions& options) {
    for (int round = 0; round < options.warmup + options.runs; ++round) {
        for (std::size_t turn = 0; turn < kinds.size(); ++turn) {
            // With three kinds, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0, so each kind takes
            // each place in the round in turn.
            StartupKind& kind = kinds[(turn + static_cast<std::size_t>(round)) % kinds.size()];
            // A MapNotify still queued from the previous child would be taken for this child's
            // window.
            XSync(screen.display(), True); // forget the last run's events

            // Read before the fork, so the cost of fork and exec is part of both times.
            const std::int64_t start = nowNs();
            const pid_t child = spawn(kind.argv, display, runtimeDir, errLog);
            // One limit of 20 s covers both waits, the mapping and the pixel.
            const std::int64_t deadline = start + 20'000'000'000;
            std::int64_t mapped = 0;
            const Window window = screen.waitForMap(deadline, &mapped);
            if (window == 0) {
                // Killed before fail, which exits at once and would leave the child running.
                killAndReap(child);
                fail(kind.name + " mapped no window; see its errors in " + errLog);
            }
            const std::int64_t frame = screen.waitForPixel(
                window, kElementCentres[0][0], kElementCentres[0][1], kUnlitRgb, deadline);
            if (frame < 0) {
                killAndReap(child);
                fail(kind.name + " never showed 00FF00 at 124,56");
            }
            // The frame's time is already taken, so these reads do not add to it. The break counts
            // a run once, however many elements are wrong.
            if (kind.checkAllElements) {
                for (const auto& centre : kElementCentres) {
                    if (screen.pixel(window, centre[0], centre[1]) != kUnlitRgb) {
                        ++kind.wrongFrames;
                        break;
                    }
                }
            }
            usleep(static_cast<useconds_t>(options.settleMs) * 1000);
            // Must come before the kill: a reaped process has no /proc entry to read.
            const long peak = peakRssKb(child);
            killAndReap(child);
            // Keeps the old window from overlapping the next run. Running out of the 5 s is not
            // treated as an error.
            screen.waitForDestroy(window, nowNs() + 5'000'000'000);

            // The three vectors grow together, which keeps their indexes in step.
            if (round >= options.warmup) {
                kind.mappedMs.push_back(toMs(mapped - start));
                kind.frameMs.push_back(toMs(frame - start));
                kind.peakKb.push_back(static_cast<double>(peak));
            }
        }
    }
}

// For A = {100, 300} and B = {50, 100} the ratios are 2 and 3, so the result is 2.5, while the
// ratio of the medians is 200 / 75 = 2.67. Samples beyond the shorter vector are ignored; with
// none, the result is NaN.
double pairedRatio(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ratios.push_back(a[i] / b[i]);
    }
    return median(ratios);
}

void printStartupSummary(const std::string& title, const std::string& memory,
                         const std::vector<StartupKind>& kinds, std::size_t bare, std::size_t plain,
                         const StartupOptions& options) {
    std::printf("%s: %d runs of each, alternated, after %d warm-up round(s); medians, from fork\n",
                title.c_str(), options.runs, options.warmup);
    const std::string memoryKb = memory + " kB";
    // The column follows its heading: "peak RSS kB" has 11 characters, so heading and figures are
    // both 13 wide.
    const int memoryWidth = static_cast<int>(memoryKb.size()) + 2;
    std::printf("  %-16s %10s %16s %*s\n", "", "mapped ms", "first frame ms", memoryWidth,
                memoryKb.c_str());
    for (const StartupKind& kind : kinds) {
        std::printf("  %-16s %10.1f %16.1f %*.0f\n", kind.name.c_str(), median(kind.mappedMs),
                    median(kind.frameMs), memoryWidth, median(kind.peakKb));
    }

    // at() throws on an index outside KINDS instead of reading past its end.
    const StartupKind& b = kinds.at(bare);
    const StartupKind& p = kinds.at(plain);
    std::printf("  each over the baselines, bare: %s, plain: %s; the medians' ratio\n"
                "  (in brackets paired: the median of the round-by-round ratios)\n",
                b.name.c_str(), p.name.c_str());
    std::printf("  %-16s %21s %21s %21s %13s %13s\n", "", "frame / bare mapped",
                "frame / bare frame", "frame / plain frame", "peak / bare", "peak / plain");
    // KIND's times over BASE's, the medians' ratio and paired; blank
    // against itself.
    const auto times = [](const StartupKind& kind, const std::vector<double>& kindMs,
                          const StartupKind& base, const std::vector<double>& baseMs) {
        char cell[64] = "";
        // Told apart by address, not by name, so both references must point into the same vector,
        // without copies.
        if (&kind != &base) {
            std::snprintf(cell, sizeof cell, "%.3f (%.3f)", median(kindMs) / median(baseMs),
                          pairedRatio(kindMs, baseMs));
        }
        return std::string(cell);
    };
    const auto peak = [](const StartupKind& kind, const StartupKind& base) {
        char cell[32] = "";
        if (&kind != &base) {
            std::snprintf(cell, sizeof cell, "%.3f", median(kind.peakKb) / median(base.peakKb));
        }
        return std::string(cell);
    };
    // The row of the bare kind is blank in all its bare columns, its frame over its own mapping
    // included.
    for (const StartupKind& kind : kinds) {
        std::printf("  %-16s %21s %21s %21s %13s %13s\n", kind.name.c_str(),
                    times(kind, kind.frameMs, b, b.mappedMs).c_str(),
                    times(kind, kind.frameMs, b, b.frameMs).c_str(),
                    times(kind, kind.frameMs, p, p.frameMs).c_str(), peak(kind, b).c_str(),
                    peak(kind, p).c_str());
    }
    warnOfWrongFrames(kinds);
}

void warnOfWrongFrames(const std::vector<StartupKind>& kinds) {
    for (const StartupKind& kind : kinds) {
        if (kind.wrongFrames > 0) {
            std::printf("  WARNING: %s: in %d run(s) the first frame had segment a but not "
                        "every element unlit\n",
                        kind.name.c_str(), kind.wrongFrames);
        }
    }
}

void recordKinds(const std::string& prefix, const std::vector<StartupKind>& kinds) {
    // The first kind stands for all, as each gets one sample per kept round. KINDS must not be
    // empty, since front() needs an element.
    benchrecord::record(prefix + ".runs", static_cast<double>(kinds.front().frameMs.size()));
    for (const StartupKind& kind : kinds) {
        // Names that differ only in case or punctuation share a slug, and so would share their
        // record names.
        const std::string name = prefix + "." + benchrecord::slug(kind.name);
        benchrecord::record(name + ".mapped_ms", median(kind.mappedMs));
        benchrecord::record(name + ".frame_ms", median(kind.frameMs));
        benchrecord::record(name + ".peak_kb", median(kind.peakKb));
        benchrecord::record(name + ".wrong_frames", kind.wrongFrames);
    }
}

} // namespace x11bench
