#pragma once

// What the two start-up benchmarks share: their options, the alternated
// rounds that start each kind of window and time it, the figures, and
// what they print of them.

#include "x11bench.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace x11bench {

// One kind of window that the rounds start, and what they measured of it.
struct StartupKind {
    std::string name;
    std::vector<std::string> argv;
    bool checkAllElements; // the program: every element, not one pixel
    std::vector<double> mappedMs, frameMs, peakKb;
    int wrongFrames = 0;
};

struct StartupOptions {
    int runs = 15;
    int warmup = 2;
    int settleMs = 100;
    std::vector<std::string> paths;                        // the positional arguments
    std::vector<std::pair<std::string, std::string>> also; // --also NAME=PATH
};

// Reads [--runs N] [--warmup N] [--settle-ms MS] [--also NAME=PATH]...
// PATH...; false on anything else.
bool parseStartupOptions(int argc, char* argv[], StartupOptions& options);

// WARMUP + RUNS rounds; in each, every kind once, in an order that rotates
// every round. A run forks and executes the kind and times, from the fork,
// its window being mapped and the first frame in which segment a's centre
// shows 00FF00 (then, for the program, every element's centre is checked
// too); its peak resident set is read SETTLE-MS after that frame, then it
// is killed. Warm-up rounds are not kept.
void runStartupRounds(std::vector<StartupKind>& kinds, Screen& screen, const std::string& display,
                      const std::string& runtimeDir, const std::string& errLog,
                      const StartupOptions& options);

// The median over rounds of A / B within the same round: steadier than the
// ratio of the medians when the machine's speed drifts during the run.
double pairedRatio(const std::vector<double>& a, const std::vector<double>& b);

// Prints what the rounds measured, headed by TITLE ("start-up"): each
// kind's medians, mapped, first frame and peak memory (MEMORY names it:
// "peak RSS"), then each kind's first frame over the window of kind BARE
// mapped and over its first frame, and over the first frame of kind PLAIN,
// each also paired by round, and its peak over theirs; then the warnings
// of warnOfWrongFrames. Figures only: the goals are bench/harness/report.py's.
void printStartupSummary(const std::string& title, const std::string& memory,
                         const std::vector<StartupKind>& kinds, std::size_t bare, std::size_t plain,
                         const StartupOptions& options);

// One line per kind whose first frame was not right in every element.
void warnOfWrongFrames(const std::vector<StartupKind>& kinds);

// Hands bench/run-all (record.h) the rounds kept, as PREFIX.runs, and
// each kind's medians and wrong frames, as PREFIX.KIND.mapped_ms,
// .frame_ms, .peak_kb and .wrong_frames, KIND its name's slug.
void recordKinds(const std::string& prefix, const std::vector<StartupKind>& kinds);

} // namespace x11bench
