/*
 * Times SegmentLogic::press() against in-memory controls, beside a baseline that only formats a
 * small integer. One logic object and one set of controls serve the whole press loop, so each
 * press starts from the colours and weights the earlier ones left.
 */
#include "segmentlogic.h"
#include "segmenttable.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>

namespace {

// Controls that keep the colours and swallow the text.
class NullControls : public segments::Controls {
public:
    bool readColour(std::size_t element, segments::Colour& colour) override {
        colour = colours_[element];
        return true;
    }
    bool writeColour(std::size_t element, segments::Colour colour) override {
        colours_[element] = colour;
        return true;
    }
    bool writeText(std::string_view text) override {
        benchmark::DoNotOptimize(text.data());
        return true;
    }

private:
    std::array<segments::Colour, segments::kSegmentCount> colours_{
        segments::kUnlit, segments::kUnlit, segments::kUnlit, segments::kUnlit,
        segments::kUnlit, segments::kUnlit, segments::kUnlit, segments::kUnlit};
};

void pressRoutine(benchmark::State& state) {
    NullControls controls;
    segments::SegmentLogic logic(controls, [](const segments::ControlFailure&) {});
    std::size_t row = 0;
    for (auto _ : state) {
        logic.press(row);
        // A step of 3 shares no factor with the 8 rows, so the order is 0, 3, 6, 1, 4, 7, 2, 5:
        // eight presses light every element and the next eight unlight them.
        row = (row + 3) % segments::kSegmentCount;
    }
    benchmark::DoNotOptimize(logic.ertek);
}

// Baseline: the decimal formatting that every press also does.
void toCharsBaseline(benchmark::State& state) {
    std::array<char, 8> digits{};
    std::int16_t value = 0;
    for (auto _ : state) {
        auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        benchmark::DoNotOptimize(result.ptr);
        // The mask keeps the value in 0 to 255, at most three digits: 222 + 37 = 259 becomes 3.
        value = static_cast<std::int16_t>((value + 37) & 0xFF);
    }
}

} // namespace

BENCHMARK(toCharsBaseline);
BENCHMARK(pressRoutine);
BENCHMARK_MAIN();
