/*
 * Toggles one element per press and shows the sum of the weight fields as decimal text. A press
 * reads the element's colour through the controls, writes the opposite state, stores the row's
 * weight or 0 in its field, and has konvert() total the fields into ertek and write the text. The
 * first operation that fails goes to the fatal handler and ends the press.
 */
#include "segmentlogic.h"

#include "segmenttable.h"

#include <array>
#include <cassert>
#include <charconv>
#include <string_view>
#include <utility>

namespace segments {

namespace {

// Row i of kSegmentTable owns the field at position i.
constexpr std::array<std::int16_t SegmentLogic::*, kSegmentCount> kWeightFields{
    &SegmentLogic::a, &SegmentLogic::b, &SegmentLogic::c, &SegmentLogic::d,
    &SegmentLogic::e, &SegmentLogic::f, &SegmentLogic::g, &SegmentLogic::tp,
};

ControlFailure elementFailure(Operation operation, std::size_t row) {
    const SegmentRow& segment = kSegmentTable[row];
    return {operation, segment.element, propertyName(segment.property)};
}

} // namespace

const std::array<SegmentLogic::ClickHandler, kSegmentCount> SegmentLogic::kClickHandlers{
    &SegmentLogic::Command1_Click, &SegmentLogic::Command2_Click, &SegmentLogic::Command3_Click,
    &SegmentLogic::Command4_Click, &SegmentLogic::Command5_Click, &SegmentLogic::Command6_Click,
    &SegmentLogic::Command7_Click, &SegmentLogic::Command8_Click,
};

SegmentLogic::SegmentLogic(Controls& controls, FatalHandler onFatal)
    : controls_(controls)
    , onFatal_(std::move(onFatal)) {
    assert(onFatal_);
}

std::int16_t& SegmentLogic::weightField(std::size_t row) {
    assert(row < kSegmentCount);
    return this->*kWeightFields[row];
}

void SegmentLogic::press(std::size_t row) {
    assert(row < kSegmentCount);
    const SegmentRow& segment = kSegmentTable[row];

    Colour colour = 0;
    if (!controls_.readColour(row, colour)) {
        return onFatal_(elementFailure(Operation::ReadColour, row));
    }
    const bool wasUnlit = !isLit(colour);
    if (!controls_.writeColour(row, wasUnlit ? kLit : kUnlit)) {
        return onFatal_(elementFailure(Operation::WriteColour, row));
    }
    // Set only once the colour write has succeeded, so a failed write leaves the field and ertek
    // as they were.
    weightField(row) = wasUnlit ? segment.weight : 0;
    konvert();
}

void SegmentLogic::konvert() {
    // Summed afresh from every field, never kept up incrementally. The
    // weights add up to at most 255, so the 16-bit sum cannot overflow.
    std::int16_t sum = 0;
    for (auto field : kWeightFields) {
        sum = static_cast<std::int16_t>(sum + this->*field);
    }
    // Stored before the text is written, so ertek holds the new sum even when writeText() fails.
    ertek = sum;

    std::array<char, 8> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), ertek);
    assert(ec == std::errc());
    // to_chars() adds no terminator, so the length comes from its end pointer: 255 gives a view of
    // three characters.
    const std::string_view text(digits.data(), static_cast<std::size_t>(end - digits.data()));
    if (!controls_.writeText(text)) {
        return onFatal_({Operation::WriteText, "Text1", "Text"});
    }
}

} // namespace segments
