// The page's colour conversion, under node: 0x00BBGGRR, red in the lowest
// byte, as the browser's "#rrggbb", the upper byte ignored; on a table of
// colours.
#include "csscolour.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Case {
    segments::Colour colour;
    const char* css;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "0x" << std::hex << c.colour;
}

// The two greens have no red or blue: they cannot tell a swapped byte
// order. These can, and the upper byte must not reach the screen.
class CssColourTest : public ::testing::TestWithParam<Case> {};

TEST_P(CssColourTest, TurnsBgrIntoTheBrowsersRgb) {
    EXPECT_EQ(toCssColour(GetParam().colour), GetParam().css);
}

INSTANTIATE_TEST_SUITE_P(Colours, CssColourTest,
                         ::testing::Values(Case{0x000000FF, "#ff0000"}, Case{0x0000FF00, "#00ff00"},
                                           Case{0x00FF0000, "#0000ff"}, Case{0x00123456, "#563412"},
                                           Case{0xAB123456, "#563412"}, Case{0xFF000000, "#000000"},
                                           Case{0x00FFFFFF, "#ffffff"}, Case{0x0000C000, "#00c000"},
                                           Case{0x000A0B0C, "#0c0b0a"}));

} // namespace
