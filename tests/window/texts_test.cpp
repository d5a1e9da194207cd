// Holds every text of the window to its exact bytes: the title, the
// label, the buttons' captions, the buttons' descriptions and default
// actions. The expected bytes are written here with every letter outside
// ASCII as its UTF-8 bytes in hex, so that no editor's re-encoding can
// change a text and its expectation together; every other test reads the
// texts from window/texts.h, as the program does. One case per text: a
// changed letter fails one case, which names the text. Also checks that
// every text of window/texts.h has its case here, and that the texts.json
// the build writes for everything that is not C++ (window/texts.cmake)
// holds the same bytes as the header.
#include "segmenttable.h"
#include "texts.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct WindowText {
    const char* name;      // the constant of texts.h, or the caption's button
    std::string_view text; // as the program has it
    std::string_view expected;
    bool inHeader; // a text of texts.h (texts.json has it too)
};

// The whole array but its closing NUL: a NUL inside a text shows too.
template <std::size_t N> constexpr std::string_view all(const char (&text)[N]) {
    return {text, N - 1};
}

const std::vector<WindowText>& windowTexts() {
    using segments::kSegmentTable;
    // clang-format off
    static const std::vector<WindowText> table{
        // "7 Szegmenses konverzió"
        {"kTitle", all(texts::kTitle), "7 Szegmenses konverzi" "\xC3\xB3", true},
        // "Koverzios érték"
        {"kLabelText", all(texts::kLabelText), "Koverzios " "\xC3\xA9" "rt" "\xC3\xA9" "k", true},
        // "világít"
        {"kLitDescription", all(texts::kLitDescription), "vil" "\xC3\xA1" "g" "\xC3\xAD" "t", true},
        // "nem világít"
        {"kUnlitDescription", all(texts::kUnlitDescription),
         "nem vil" "\xC3\xA1" "g" "\xC3\xAD" "t", true},
        {"kCheckAction", all(texts::kCheckAction), "Check", true},
        {"kUncheckAction", all(texts::kUncheckAction), "Uncheck", true},
        // The buttons' captions, from the segment table.
        {"Command1Caption", kSegmentTable[0].caption, "a", false},
        {"Command2Caption", kSegmentTable[1].caption, "b", false},
        {"Command3Caption", kSegmentTable[2].caption, "c", false},
        {"Command4Caption", kSegmentTable[3].caption, "d", false},
        {"Command5Caption", kSegmentTable[4].caption, "e", false},
        {"Command6Caption", kSegmentTable[5].caption, "f", false},
        {"Command7Caption", kSegmentTable[6].caption, "g", false},
        {"Command8Caption", kSegmentTable[7].caption, "tp.", false},
    };
    // clang-format on
    return table;
}

// The texts.json the build writes from texts.h.
QJsonObject textsJson() {
    QFile file(QStringLiteral(SZEGMENS_TEXTS_JSON));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << SZEGMENS_TEXTS_JSON;
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        ADD_FAILURE() << SZEGMENS_TEXTS_JSON
                      << " is not a JSON object: " << error.errorString().toStdString();
        return {};
    }
    return document.object();
}

// GoogleTest shows the case's text by its name.
void PrintTo(const WindowText& text, std::ostream* out) {
    *out << text.name;
}

class Text : public testing::TestWithParam<WindowText> {};

TEST_P(Text, IsItsExactBytes) {
    const WindowText& text = GetParam();
    EXPECT_EQ(text.text, text.expected) << text.name << " has changed";
    if (text.inHeader) {
        // What the desktop entry, the metainfo, the version block and the
        // scripts are made from: the same bytes as the header.
        const QJsonValue value = textsJson().value(QString::fromUtf8(text.name));
        ASSERT_TRUE(value.isString()) << SZEGMENS_TEXTS_JSON << " has no text " << text.name;
        const QByteArray json = value.toString().toUtf8();
        EXPECT_EQ(std::string_view(json.constData(), std::size_t(json.size())), text.text)
            << SZEGMENS_TEXTS_JSON << " holds " << text.name << " otherwise than texts.h";
    }
}

INSTANTIATE_TEST_SUITE_P(Window, Text, testing::ValuesIn(windowTexts()),
                         [](const testing::TestParamInfo<WindowText>& info) {
                             return std::string(info.param.name);
                         });

// A text added to texts.h without a case above would go unchecked.
TEST(Texts, EveryTextOfTheHeaderHasItsCase) {
    const QJsonObject json = textsJson();
    QStringList unchecked;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it.value().isString()) {
            continue; // a size, not a text
        }
        bool checked = false;
        for (const WindowText& text : windowTexts()) {
            checked = checked || (text.inHeader && it.key() == QString::fromUtf8(text.name));
        }
        if (!checked) {
            unchecked << it.key();
        }
    }
    EXPECT_TRUE(unchecked.isEmpty())
        << "texts.h holds texts that texts_test.cpp does not hold to their bytes: "
        << unchecked.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(json.isEmpty()) << SZEGMENS_TEXTS_JSON << " holds no text";
}

} // namespace
