// Press to repainted pixel, on the real program under a private Xvfb.
//
//   bench_press_latency [--presses N] PROGRAM
//
// Moves the pointer onto a button with XTEST, lets the hover repaint
// settle, then clicks (press and release) and times until the centre pixel
// of the button's element shows its new colour. The buttons are taken in
// the order 0, 3, 6, 1, 4, 7, 2, 5, … so that no two presses in a row hit
// the same button (which would make a double click). The probe floor is
// the same pixel read when nothing changes: what the measurement itself
// costs.
#include "record.h"
#include "x11bench.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using x11bench::kElementCentres;
using x11bench::kLitRgb;
using x11bench::kUnlitRgb;
using x11bench::nowNs;
using x11bench::quantile;
using x11bench::toMs;

namespace {

// Button top-left corners (33 × 25), a … g and the point.
constexpr std::array<std::array<int, 2>, 8> kButtons{
    {{112, 16}, {200, 80}, {200, 152}, {112, 152}, {32, 152}, {32, 80}, {112, 80}, {200, 200}}};

int usage() {
    std::fprintf(stderr, "usage: bench_press_latency [--presses N] PROGRAM\n");
    return 2;
}

void printStats(const char* what, const std::vector<double>& ms) {
    std::printf("  %-24s p50 %6.2f ms   p90 %6.2f ms   p99 %6.2f ms   max %6.2f ms\n", what,
                quantile(ms, 0.50), quantile(ms, 0.90), quantile(ms, 0.99), quantile(ms, 1.0));
}

} // namespace

int main(int argc, char* argv[]) {
    int presses = 1000;
    std::string program;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--presses" && i + 1 < argc) {
            presses = std::atoi(argv[++i]);
        } else if (arg.rfind("--", 0) == 0 || !program.empty()) {
            return usage();
        } else {
            program = arg;
        }
    }
    if (program.empty() || presses < 1) {
        return usage();
    }

    x11bench::TempDir work;
    const std::string runtimeDir = work.makeRuntimeDir();
    const std::string errLog = work.path() + "/program.err";
    x11bench::Xvfb server;
    x11bench::Screen screen(server.name());
    Display* display = screen.display();
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        x11bench::fail("the X server has no XTEST");
    }

    const pid_t child = x11bench::spawn({program}, server.name(), runtimeDir, errLog);
    std::int64_t mapped = 0;
    const Window window = screen.waitForMap(nowNs() + 20'000'000'000, &mapped);
    if (window == 0) {
        x11bench::killAndReap(child);
        x11bench::fail("the program mapped no window");
    }
    for (const auto& centre : kElementCentres) {
        if (screen.waitForPixel(window, centre[0], centre[1], kUnlitRgb, nowNs() + 20'000'000'000,
                                1000) < 0) {
            x11bench::killAndReap(child);
            x11bench::fail("the window never showed every element unlit");
        }
    }
    int left = 0, top = 0;
    screen.origin(window, &left, &top);

    std::array<bool, 8> lit{};
    std::vector<double> latency, floor;
    latency.reserve(static_cast<std::size_t>(presses));
    for (int k = 0; k < presses; ++k) {
        const std::size_t row = static_cast<std::size_t>(k) * 3 % 8;
        const int x = left + kButtons[row][0] + 16;
        const int y = top + kButtons[row][1] + 12;
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XSync(display, False);
        usleep(3000); // hover repaint and anything else the move caused

        // The floor: one read of the pixel that is about to change.
        const std::int64_t probeStart = nowNs();
        screen.pixel(window, kElementCentres[row][0], kElementCentres[row][1]);
        floor.push_back(toMs(nowNs() - probeStart));

        lit[row] = !lit[row];
        const std::uint32_t expected = lit[row] ? kLitRgb : kUnlitRgb;
        const std::int64_t start = nowNs();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        const std::int64_t seen =
            screen.waitForPixel(window, kElementCentres[row][0], kElementCentres[row][1], expected,
                                start + 2'000'000'000, 20);
        if (seen < 0) {
            x11bench::killAndReap(child);
            x11bench::fail("press " + std::to_string(k) + " did not repaint its element");
        }
        latency.push_back(toMs(seen - start));
    }
    // Every element ends as the presses left it.
    int wrong = 0;
    for (std::size_t row = 0; row < kElementCentres.size(); ++row) {
        const std::uint32_t expected = lit[row] ? kLitRgb : kUnlitRgb;
        wrong += screen.pixel(window, kElementCentres[row][0], kElementCentres[row][1]) != expected
                     ? 1
                     : 0;
    }
    x11bench::killAndReap(child);

    std::printf("press -> repainted pixel: %d XTEST clicks, from the click to the element's "
                "new colour on screen\n",
                presses);
    printStats("szegmens", latency);
    printStats("probe floor (one read)", floor);
    std::printf("  p99 against one 60 Hz frame (16.7 ms): %.2f of a frame\n",
                quantile(latency, 0.99) / (1000.0 / 60.0));
    if (wrong > 0) {
        std::printf("  WARNING: %d element(s) ended in the wrong colour\n", wrong);
    }
    benchrecord::record("qt.press.presses", presses);
    benchrecord::record("qt.press.p50_ms", quantile(latency, 0.50));
    benchrecord::record("qt.press.p99_ms", quantile(latency, 0.99));
    benchrecord::record("qt.press.max_ms", quantile(latency, 1.0));
    benchrecord::record("qt.press.probe_p50_ms", quantile(floor, 0.50));
    benchrecord::record("qt.press.wrong", wrong);
    return wrong == 0 ? 0 : 1;
}
