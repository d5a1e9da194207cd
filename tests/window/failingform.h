#pragma once

#include "colour.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// A window `Form` (either toolkit's Form1) whose one control operation
// named by `failing` ("readColour", "writeColour" or "writeText") fails;
// the others work as the window's own.
template <class Form> class FailingForm : public Form {
public:
    explicit FailingForm(std::string failing)
        : failing_(std::move(failing)) {}

    bool readColour(std::size_t element, segments::Colour& colour) override {
        return failing_ != "readColour" && Form::readColour(element, colour);
    }
    bool writeColour(std::size_t element, segments::Colour colour) override {
        return failing_ != "writeColour" && Form::writeColour(element, colour);
    }
    bool writeText(std::string_view text) override {
        return failing_ != "writeText" && Form::writeText(text);
    }

private:
    std::string failing_;
};
