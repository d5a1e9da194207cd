// The compile-time UTF-8 to UTF-16 conversion of the window's texts, against
// Windows' own: one, two, three and four bytes a character (the last a
// surrogate pair), and each of the window's texts.
#include "texts.h"
#include "utf16.h"
#include "widetext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kEmpty[] = "";
constexpr char kAscii[] = "Check";
constexpr char kTwoBytes[] = "\xc3\xa9rt\xc3\xa9k \xc5\x91\xc5\xb1";    // "érték őű"
constexpr char kThreeBytes[] = "\xe2\x82\xac \xe6\xbc\xa2\xe5\xad\x97"; // "€ 漢字"
constexpr char kFourBytes[] = "a\xf0\x9f\x98\x80z";                     // "a😀z"

template <const auto& Utf8> void expectAsWindowsMakesIt(const char* name) {
    const auto& wide = widetext::kWide<Utf8>;
    const std::wstring expected = utf16(Utf8);
    EXPECT_EQ(std::wstring(wide.data()), expected) << name;
    EXPECT_EQ(wide.size(), expected.size() + 1) << name << ": one terminating zero, no more";
    EXPECT_EQ(wide.back(), L'\0') << name;
}

} // namespace

TEST(WideText, IsWhatWindowsMakesOfTheSameUtf8) {
    expectAsWindowsMakesIt<kEmpty>("empty");
    expectAsWindowsMakesIt<kAscii>("one byte a character");
    expectAsWindowsMakesIt<kTwoBytes>("two bytes");
    expectAsWindowsMakesIt<kThreeBytes>("three bytes");
    expectAsWindowsMakesIt<kFourBytes>("four bytes, a surrogate pair");
    EXPECT_EQ(widetext::kWide<kFourBytes>.size(), 5U);
}

TEST(WideText, OfEachOfTheWindowsTexts) {
    expectAsWindowsMakesIt<texts::kTitle>("title");
    expectAsWindowsMakesIt<texts::kLabelText>("label");
    expectAsWindowsMakesIt<texts::kLitDescription>("lit description");
    expectAsWindowsMakesIt<texts::kUnlitDescription>("unlit description");
    expectAsWindowsMakesIt<texts::kCheckAction>("check action");
    expectAsWindowsMakesIt<texts::kUncheckAction>("uncheck action");
}
