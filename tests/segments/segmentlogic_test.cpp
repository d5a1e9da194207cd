// The segment logic against a fake window (FakeControls): its start, the
// code value after every press from every pattern, against a model worked
// out from the bits alone; a colour that is not exactly unlit counts as
// lit; a press goes by the colour it reads, not by a weight field out of
// step; each Click handler toggles its own row; konvert() sums every field
// afresh; a failed operation stops the press there and is reported, with
// its description.
#include "fakecontrols.h"
#include "segmentlogic.h"
#include "segmenttable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

using segments::Colour;
using segments::ControlFailure;
using segments::kLit;
using segments::kSegmentCount;
using segments::kUnlit;
using segments::Operation;
using segments::SegmentLogic;
using Kind = FakeControls::Kind;
using Call = FakeControls::Call;

namespace {

// The logic wired to a fake window; fatal failures are recorded, not fatal.
struct Rig {
    FakeControls window;
    std::vector<ControlFailure> failures;
    SegmentLogic logic{window, [this](const ControlFailure& f) { failures.push_back(f); }};

    // Puts window and fields into the state of `pattern` (bit i = row i lit).
    void load(unsigned pattern) {
        for (std::size_t row = 0; row < kSegmentCount; ++row) {
            const bool lit = (pattern >> row) & 1U;
            window.colours[row] = lit ? kLit : kUnlit;
            logic.weightField(row) = lit ? static_cast<std::int16_t>(1 << row) : 0;
        }
        logic.ertek = static_cast<std::int16_t>(pattern);
        window.calls.clear();
    }

    std::vector<std::int16_t> fields() const {
        const SegmentLogic& l = logic;
        return {l.a, l.b, l.c, l.d, l.e, l.f, l.g, l.tp, l.ertek};
    }
};

// What the fields should hold in `pattern`, ertek last; worked out from the
// bits alone.
std::vector<std::int16_t> expectedFields(unsigned pattern) {
    std::vector<std::int16_t> out;
    for (unsigned bit = 0; bit < kSegmentCount; ++bit) {
        out.push_back(static_cast<std::int16_t>(pattern & (1U << bit)));
    }
    out.push_back(static_cast<std::int16_t>(pattern));
    return out;
}

void clickHandler(SegmentLogic& logic, std::size_t row) {
    using Handler = void (SegmentLogic::*)();
    static constexpr Handler handlers[kSegmentCount] = {
        &SegmentLogic::Command1_Click, &SegmentLogic::Command2_Click, &SegmentLogic::Command3_Click,
        &SegmentLogic::Command4_Click, &SegmentLogic::Command5_Click, &SegmentLogic::Command6_Click,
        &SegmentLogic::Command7_Click, &SegmentLogic::Command8_Click,
    };
    (logic.*handlers[row])();
}

} // namespace

TEST(SegmentLogic, StartsWithEveryFieldZeroAndTouchesNothing) {
    Rig rig;
    EXPECT_EQ(rig.fields(), expectedFields(0));
    EXPECT_TRUE(rig.window.calls.empty());
}

struct PressCase {
    const char* name;
    std::vector<std::size_t> presses; // rows, in order
    std::vector<std::string> texts;   // the value box after each press
};

void PrintTo(const PressCase& pc, std::ostream* out) {
    *out << pc.name;
}

class Presses : public ::testing::TestWithParam<PressCase> {};

TEST_P(Presses, ShowTheCodeValueAfterEveryPress) {
    Rig rig;
    std::vector<std::string> shown;
    for (std::size_t row : GetParam().presses) {
        clickHandler(rig.logic, row);
        shown.push_back(rig.window.text);
    }
    EXPECT_EQ(shown, GetParam().texts);
    EXPECT_TRUE(rig.failures.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, Presses,
    ::testing::Values(
        PressCase{"a_twice_returns_to_zero_not_empty", {0, 0}, {"1", "0"}},
        PressCase{"digit_zero", {0, 1, 2, 3, 4, 5}, {"1", "3", "7", "15", "31", "63"}},
        PressCase{"digit_one", {1, 2}, {"2", "6"}},
        PressCase{"all_seven", {0, 1, 2, 3, 4, 5, 6}, {"1", "3", "7", "15", "31", "63", "127"}},
        PressCase{"all_eight",
                  {6, 5, 4, 3, 2, 1, 0, 7},
                  {"64", "96", "112", "120", "124", "126", "127", "255"}},
        PressCase{"point_alone", {7}, {"128"}},
        PressCase{"point_off_again_leaves_g", {7, 6, 7}, {"128", "192", "64"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SegmentLogic, CodeValueDependsOnlyOnWhichElementsAreLit) {
    std::vector<std::size_t> zero{0, 1, 2, 3, 4, 5};
    do {
        Rig rig;
        for (std::size_t row : zero) {
            rig.logic.press(row);
        }
        ASSERT_EQ(rig.window.text, "63");
        ASSERT_EQ(rig.fields(), expectedFields(63));
    } while (std::next_permutation(zero.begin(), zero.end()));
}

// From each of the 256 patterns, each of the eight presses: the exact
// sequence of operations and the state after it, against bit arithmetic.
TEST(SegmentLogic, EveryPressFromEveryPatternMatchesTheModel) {
    for (unsigned pattern = 0; pattern < 256; ++pattern) {
        for (std::size_t row = 0; row < kSegmentCount; ++row) {
            SCOPED_TRACE("pattern " + std::to_string(pattern) + ", row " + std::to_string(row));
            Rig rig;
            rig.load(pattern);
            const bool wasLit = (pattern >> row) & 1U;
            const unsigned after = pattern ^ (1U << row);

            clickHandler(rig.logic, row);

            const std::vector<Call> expectedCalls{
                {Kind::ReadColour, row, wasLit ? kLit : kUnlit, {}},
                {Kind::WriteColour, row, wasLit ? kUnlit : kLit, {}},
                {Kind::WriteText, 0, 0, std::to_string(after)},
            };
            ASSERT_EQ(rig.window.calls, expectedCalls);
            ASSERT_EQ(rig.fields(), expectedFields(after));
            for (std::size_t r = 0; r < kSegmentCount; ++r) {
                ASSERT_EQ(rig.window.colours[r], ((after >> r) & 1U) ? kLit : kUnlit);
            }
            ASSERT_TRUE(rig.failures.empty());
        }
    }
}

class OddColour : public ::testing::TestWithParam<Colour> {};

TEST_P(OddColour, CountsAsLitSoTheNextPressTurnsItOff) {
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        Rig rig;
        rig.load(0xFF); // every element lit
        rig.window.colours[row] = GetParam();

        rig.logic.press(row);

        EXPECT_EQ(rig.window.colours[row], kUnlit);
        EXPECT_EQ(rig.logic.weightField(row), 0);
        EXPECT_EQ(rig.window.text, std::to_string(0xFF ^ (1U << row)));
    }
}

INSTANTIATE_TEST_SUITE_P(NotExactlyUnlit, OddColour,
                         ::testing::Values(kLit, 0x01FF00U, 0xFF00FF00U, 0x000000U, 0xFFFFFFFFU,
                                           0x00FF01U));

// Colour and weight field out of step: the press goes by the colour it
// reads, and sets the field from that, never from the field's own value.
struct DisagreeCase {
    const char* name;
    Colour colour;          // what the element shows
    bool fieldSet;          // whether its field holds its weight before the press
    Colour written;         // what the press writes
    bool fieldSetAfterward; // whether its field holds its weight after the press
};

void PrintTo(const DisagreeCase& dc, std::ostream* out) {
    *out << dc.name;
}

class FieldOutOfStep : public ::testing::TestWithParam<DisagreeCase> {};

TEST_P(FieldOutOfStep, PressGoesByTheColourItReads) {
    const DisagreeCase& dc = GetParam();
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const auto weight = segments::kSegmentTable[row].weight;
        Rig rig;
        rig.load(0x5A); // b, d, e, g lit, so every row has lit and unlit neighbours
        rig.window.colours[row] = dc.colour;
        rig.logic.weightField(row) = dc.fieldSet ? weight : 0;
        const unsigned others = 0x5AU & ~(1U << row);

        rig.logic.press(row);

        EXPECT_EQ(rig.window.colours[row], dc.written);
        EXPECT_EQ(rig.logic.weightField(row), dc.fieldSetAfterward ? weight : 0);
        const unsigned shown = others | (dc.fieldSetAfterward ? 1U << row : 0U);
        EXPECT_EQ(rig.window.text, std::to_string(shown));
        EXPECT_EQ(rig.logic.ertek, static_cast<std::int16_t>(shown));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ColourAgainstField, FieldOutOfStep,
    ::testing::Values(DisagreeCase{"lit_but_field_zero", kLit, false, kUnlit, false},
                      DisagreeCase{"unlit_but_field_set", kUnlit, true, kLit, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The window binds each button through the logic's own table of handlers:
// row i of it must toggle row i of the segment table and nothing else.
TEST(SegmentLogic, EachClickHandlerInTheTableTogglesItsOwnRow) {
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        Rig rig;
        rig.load(0x5A);
        const unsigned after = 0x5AU ^ (1U << row);

        (rig.logic.*SegmentLogic::kClickHandlers[row])();

        const std::vector<Call> expectedCalls{
            {Kind::ReadColour, row, ((0x5AU >> row) & 1U) ? kLit : kUnlit, {}},
            {Kind::WriteColour, row, ((after >> row) & 1U) ? kLit : kUnlit, {}},
            {Kind::WriteText, 0, 0, std::to_string(after)},
        };
        EXPECT_EQ(rig.window.calls, expectedCalls);
        EXPECT_EQ(rig.fields(), expectedFields(after));
    }
}

TEST(SegmentLogic, KonvertSumsEveryFieldAfresh) {
    Rig rig;
    rig.logic.c = 4;      // set behind the logic's back, element still unlit
    rig.logic.ertek = 99; // a stale value must not be added to
    rig.logic.press(0);   // a: 1
    EXPECT_EQ(rig.window.text, "5");
    EXPECT_EQ(rig.logic.ertek, 5);

    rig.logic.tp = 128;
    rig.logic.konvert();
    EXPECT_EQ(rig.window.text, "133");
}

struct FailureCase {
    const char* name;
    Kind failing;
    Operation operation;
    std::size_t callsMade; // including the one that failed
};

void PrintTo(const FailureCase& fc, std::ostream* out) {
    *out << fc.name;
}

class Failure : public ::testing::TestWithParam<FailureCase> {};

// Every handler × every operation that can fail: the handler stops right
// there, reports which operation failed on which control, and leaves what it
// had already written in place.
TEST_P(Failure, StopsAtTheFailedOperationAndReportsIt) {
    const FailureCase& fc = GetParam();
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const auto& segment = segments::kSegmentTable[row];
        Rig rig;
        rig.load(0x55); // a, c, e, g lit
        rig.window.text = "typed";
        rig.window.failing = fc.failing;

        clickHandler(rig.logic, row);

        ASSERT_EQ(rig.failures.size(), 1U);
        const ControlFailure& failure = rig.failures.front();
        EXPECT_EQ(failure.operation, fc.operation);
        if (fc.operation == Operation::WriteText) {
            EXPECT_EQ(failure.control, "Text1");
            EXPECT_EQ(failure.property, "Text");
        } else {
            EXPECT_EQ(failure.control, segment.element);
            EXPECT_EQ(failure.property, segments::propertyName(segment.property));
        }
        EXPECT_EQ(rig.window.calls.size(), fc.callsMade);
        EXPECT_EQ(rig.window.text, "typed");

        const bool colourWritten = fc.failing == Kind::WriteText;
        const unsigned expected = colourWritten ? 0x55U ^ (1U << row) : 0x55U;
        EXPECT_EQ(rig.window.colours[row], ((expected >> row) & 1U) ? kLit : kUnlit);
        // After a failed text write konvert had already summed; otherwise it never ran.
        EXPECT_EQ(rig.fields(), expectedFields(expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachOperation, Failure,
    ::testing::Values(FailureCase{"read_colour", Kind::ReadColour, Operation::ReadColour, 1},
                      FailureCase{"write_colour", Kind::WriteColour, Operation::WriteColour, 2},
                      FailureCase{"write_text", Kind::WriteText, Operation::WriteText, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlFailure, DescribesOperationPropertyAndControl) {
    EXPECT_EQ((ControlFailure{Operation::WriteColour, "Line3", "BorderColor"}.describe()),
              "writing BorderColor of Line3 failed");
    EXPECT_EQ((ControlFailure{Operation::ReadColour, "Shape1", "FillColor"}.describe()),
              "reading FillColor of Shape1 failed");
    EXPECT_EQ((ControlFailure{Operation::WriteText, "Text1", "Text"}.describe()),
              "writing Text of Text1 failed");
}
