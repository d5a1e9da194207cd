// Holds every number of window/layout.h to its exact value: the client area
// and its place on the screen, each button, the value box, the label, each
// line and its pen, the point's box, the twips in a pixel. The expected
// numbers are written here, in twips and in the pixels the header converts
// them to (and each element's centre pixel); every other test reads the
// layout from the header, as the program does. One case per control: a
// changed number fails one case, which names the control. The buttons'
// rows, Command1 … Command8, are also the order the focus walks them in,
// before Text1. Also checks that every constant, function and type of
// window/layout.h has its case here, and that the check of the pixel grid
// refuses a box off it.
#include "layout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Numbers = std::vector<int>;

Numbers of(const layout::Box& box) {
    return {box.left, box.top, box.width, box.height};
}
Numbers of(const layout::Segment& segment) {
    return {segment.x1, segment.y1, segment.x2, segment.y2};
}
Numbers of(const layout::Point& point) {
    return {point.x, point.y};
}

struct Placed {
    const char* name;     // the control, or the constant of layout.h
    const char* constant; // where layout.h holds it
    Numbers numbers;      // as layout.h has them: a box, a line, or a number
    Numbers expected;
    Numbers pixels{}; // layout::toPixels of them, boxes and lines alone
    Numbers expectedPixels{};
    Numbers centre{}; // layout::elementCentre, the lines and the point alone
    Numbers expectedCentre{};
};

Placed boxRow(const char* name, const char* constant, const layout::Box& box, Numbers twips,
              Numbers pixels) {
    Placed placed{name, constant, of(box), std::move(twips)};
    placed.pixels = of(layout::toPixels(box));
    placed.expectedPixels = std::move(pixels);
    return placed;
}

Placed lineRow(const char* name, std::size_t row, Numbers twips, Numbers pixels, Numbers centre) {
    const layout::Segment& segment = layout::kLines.at(row);
    Placed placed{name, "kLines", of(segment), std::move(twips)};
    placed.pixels = of(layout::toPixels(segment));
    placed.expectedPixels = std::move(pixels);
    placed.centre = of(layout::elementCentre(row));
    placed.expectedCentre = std::move(centre);
    return placed;
}

const std::vector<Placed>& places() {
    using layout::kButtons;
    // clang-format off
    static const std::vector<Placed> table{
        // 1440 twips an inch, 96 pixels an inch.
        {"kTwipsPerPixel", "kTwipsPerPixel", {layout::kTwipsPerPixel}, {15}},
        // In pixels.
        {"kLinePenWidth", "kLinePenWidth", {layout::kLinePenWidth}, {12}},
        // The client area; left and top, where the window is placed on the
        // screen.
        boxRow("Form1", "kClient", layout::kClient,
               {2295, 1635, 4560, 4455}, {153, 109, 304, 297}),
        boxRow("Command1", "kButtons", kButtons[0], {1680, 240, 495, 375}, {112, 16, 33, 25}),
        boxRow("Command2", "kButtons", kButtons[1], {3000, 1200, 495, 375}, {200, 80, 33, 25}),
        boxRow("Command3", "kButtons", kButtons[2], {3000, 2280, 495, 375}, {200, 152, 33, 25}),
        boxRow("Command4", "kButtons", kButtons[3], {1680, 2280, 495, 375}, {112, 152, 33, 25}),
        boxRow("Command5", "kButtons", kButtons[4], {480, 2280, 495, 375}, {32, 152, 33, 25}),
        boxRow("Command6", "kButtons", kButtons[5], {480, 1200, 495, 375}, {32, 80, 33, 25}),
        boxRow("Command7", "kButtons", kButtons[6], {1680, 1200, 495, 375}, {112, 80, 33, 25}),
        boxRow("Command8", "kButtons", kButtons[7], {3000, 3000, 495, 375}, {200, 200, 33, 25}),
        boxRow("Text1", "kText1", layout::kText1, {1440, 3360, 975, 375}, {96, 224, 65, 25}),
        boxRow("Label1", "kLabel1", layout::kLabel1, {1440, 3960, 1215, 255}, {96, 264, 81, 17}),
        // x1, y1, x2, y2; Line4 is stored right to left.
        lineRow("Line1", 0, {1440, 840, 2280, 840}, {96, 56, 152, 56}, {124, 56}),
        lineRow("Line2", 1, {2520, 960, 2520, 1800}, {168, 64, 168, 120}, {168, 92}),
        lineRow("Line3", 2, {2520, 2040, 2520, 2880}, {168, 136, 168, 192}, {168, 164}),
        lineRow("Line4", 3, {2280, 3000, 1440, 3000}, {152, 200, 96, 200}, {124, 200}),
        lineRow("Line5", 4, {1200, 2040, 1200, 2880}, {80, 136, 80, 192}, {80, 164}),
        lineRow("Line6", 5, {1200, 960, 1200, 1800}, {80, 64, 80, 120}, {80, 92}),
        lineRow("Line7", 6, {1440, 1920, 2280, 1920}, {96, 128, 152, 128}, {124, 128}),
        // The point's centre: the middle pixel of its nine.
        {"Shape1", "kShape1", of(layout::kShape1), {2640, 3120, 135, 135},
         of(layout::toPixels(layout::kShape1)), {176, 208, 9, 9},
         of(layout::elementCentre(layout::kLines.size())), {180, 212}},
    };
    // clang-format on
    return table;
}

// GoogleTest shows the case by its control.
void PrintTo(const Placed& place, std::ostream* out) {
    *out << place.name;
}

class Place : public testing::TestWithParam<Placed> {};

TEST_P(Place, IsItsExactNumbers) {
    const Placed& place = GetParam();
    EXPECT_EQ(place.numbers, place.expected) << place.name << " has moved in twips";
    EXPECT_EQ(place.pixels, place.expectedPixels) << place.name << " has moved in pixels";
    EXPECT_EQ(place.centre, place.expectedCentre) << place.name << "'s centre pixel has moved";
}

INSTANTIATE_TEST_SUITE_P(Layout, Place, testing::ValuesIn(places()),
                         [](const testing::TestParamInfo<Placed>& info) {
                             return std::string(info.param.name);
                         });

std::string header() {
    std::ifstream file(SZEGMENS_LAYOUT_H);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) {
        ADD_FAILURE() << "cannot read " << SZEGMENS_LAYOUT_H;
    }
    return text.str();
}

// Each name the pattern's first group finds in the header.
std::set<std::string> namesIn(const std::string& source, const char* pattern) {
    std::set<std::string> names;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(source.begin(), source.end(), expression);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1].str());
    }
    return names;
}

std::string unchecked(const std::set<std::string>& found, const std::set<std::string>& checked) {
    std::string list;
    for (const std::string& name : found) {
        if (checked.count(name) == 0) {
            list += (list.empty() ? "" : ", ") + name;
        }
    }
    return list;
}

// A constant, a box in an array, a function or a number in a type, added to
// layout.h without a case above would go unchecked.
TEST(Layout, EveryEntryOfTheHeaderHasItsCase) {
    const std::string source = header();
    std::set<std::string> constants;
    for (const Placed& place : places()) {
        constants.insert(place.constant);
    }
    const std::set<std::string> found =
        namesIn(source, R"(\binline\s+constexpr\s+[^;={]*?\b(k[A-Z]\w*))");
    EXPECT_EQ(unchecked(found, constants), "")
        << "layout.h holds constants that layout_test.cpp does not hold to their numbers";
    EXPECT_FALSE(found.empty()) << SZEGMENS_LAYOUT_H << " holds no constant";

    EXPECT_EQ(layout::kButtons.size(), 8U) << "layout.h holds buttons without their case";
    EXPECT_EQ(layout::kLines.size(), 7U) << "layout.h holds lines without their case";

    // toPixels and elementCentre give the cases' pixels; onPixelGrid and
    // wholeLayoutOnPixelGrid are checked below.
    EXPECT_EQ(unchecked(namesIn(source, R"(\bconstexpr\s+[\w:]+\s+(\w+)\s*\()"),
                        {"toPixels", "elementCentre", "onPixelGrid", "wholeLayoutOnPixelGrid"}),
              "")
        << "layout.h holds functions that layout_test.cpp does not check";
    EXPECT_EQ(unchecked(namesIn(source, R"(\bstruct\s+(\w+))"), {"Box", "Segment", "Point"}), "")
        << "layout.h holds types that layout_test.cpp does not read";
    // of() reads these numbers, and no others.
    EXPECT_EQ(sizeof(layout::Box), 4 * sizeof(int));
    EXPECT_EQ(sizeof(layout::Segment), 4 * sizeof(int));
    EXPECT_EQ(sizeof(layout::Point), 2 * sizeof(int));
}

// The header refuses, at compile time, a layout that does not convert to
// whole pixels; a check that took every box would let one through.
TEST(Layout, PixelGridRefusesEachNumberOffIt) {
    EXPECT_TRUE(layout::wholeLayoutOnPixelGrid());
    EXPECT_TRUE(layout::onPixelGrid({15, 30, 45, 60}));
    EXPECT_FALSE(layout::onPixelGrid({16, 30, 45, 60})) << "left";
    EXPECT_FALSE(layout::onPixelGrid({15, 31, 45, 60})) << "top";
    EXPECT_FALSE(layout::onPixelGrid({15, 30, 46, 60})) << "width";
    EXPECT_FALSE(layout::onPixelGrid({15, 30, 45, 61})) << "height";
}

} // namespace
