#pragma once

#include "colour.h"
#include "controlfailure.h"
#include "controls.h"
#include "segmentlogic.h"
#include "segmenttable.h"

#include <emscripten/val.h>

#include <cstddef>
#include <string_view>
#include <vector>

// The program's form on the page's DOM: the elements the page was made with
// (index.html, see Page), found by their ids when the form is made and
// held from then on. It supplies the segment logic's three control
// operations on those elements, binds each button's click to that logic,
// and shows a failed operation.
class Form1 : public segments::Controls {
public:
    // Takes the page's elements, binds the buttons and fits the font; then
    // presses, in order, the buttons pressed before the module had loaded,
    // which the script in the page's head kept in Module.early, puts back
    // the value box's text (and its caret) where it was typed after the
    // last of them, and marks the form ready (Page::kReadyAttribute).
    explicit Form1(emscripten::val document);

    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // A button's click: the Click handler of its row in the segment table;
    // nothing once an operation has failed.
    void click(std::size_t row);

    bool readColour(std::size_t element, segments::Colour& colour) override;
    bool writeColour(std::size_t element, segments::Colour colour) override;
    bool writeText(std::string_view text) override;

    // A failed control operation: its description in the page's alert
    // region and on the console, every control disabled. The page stays.
    void fail(const segments::ControlFailure& failure);

private:
    void fitFont();
    void pressEarly();

    emscripten::val document_;
    emscripten::val form_;
    std::vector<emscripten::val> buttons_;  // a row of the segment table each
    std::vector<emscripten::val> elements_; // the same
    emscripten::val text1_;
    emscripten::val label1_;
    emscripten::val failure_;
    emscripten::val announcement_;
    bool failed_ = false; // then nothing more happens
    segments::SegmentLogic logic_;
};
