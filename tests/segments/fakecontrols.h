/*
 * Lets tests drive code written against Controls without a real window. Each override records its
 * call before it fails or changes state, so a refused operation appears in the record yet leaves
 * colours and text as they were. Setting those members directly records nothing.
 */
#pragma once

#include "colour.h"
#include "controls.h"
#include "segmenttable.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A stand-in for the window: holds the eight colours and the value box's
// text, records every operation in order, and can be told to fail one kind
// of operation.
class FakeControls : public segments::Controls {
public:
    enum class Kind { ReadColour, WriteColour, WriteText };

    struct Call {
        Kind kind;
        std::size_t element;     // unused for WriteText
        segments::Colour colour; // the colour read or written
        std::string text;

        // Compares unused fields too, so an expected WriteText call needs element 0 and colour 0.
        bool operator==(const Call& other) const {
            return kind == other.kind && element == other.element && colour == other.colour &&
                   text == other.text;
        }
    };

    std::array<segments::Colour, segments::kSegmentCount> colours = filled(segments::kUnlit);
    std::string text;
    std::vector<Call> calls;
    // When empty, it equals no Kind and nothing fails; once set, it fails each call of that kind
    // until changed.
    std::optional<Kind> failing;

    bool readColour(std::size_t element, segments::Colour& colour) override {
        // An element of 8 or more throws here, before anything is recorded.
        const Colour value = colours.at(element);
        calls.push_back({Kind::ReadColour, element, value, {}});
        if (failing == Kind::ReadColour) {
            // The caller's colour stays untouched, though the record holds the stored one.
            return false;
        }
        colour = value;
        return true;
    }

    bool writeColour(std::size_t element, segments::Colour colour) override {
        calls.push_back({Kind::WriteColour, element, colour, {}});
        if (failing == Kind::WriteColour) {
            return false;
        }
        // Here the range check comes after recording.
        colours.at(element) = colour;
        return true;
    }

    bool writeText(std::string_view newText) override {
        calls.push_back({Kind::WriteText, 0, 0, std::string(newText)});
        if (failing == Kind::WriteText) {
            return false;
        }
        text = newText;
        return true;
    }

    static std::array<segments::Colour, segments::kSegmentCount> filled(segments::Colour colour) {
        std::array<segments::Colour, segments::kSegmentCount> all{};
        all.fill(colour);
        return all;
    }

private:
    using Colour = segments::Colour;
};
