#include "form1.h"

#include "colour.h"
#include "csscolour.h"
#include "layout.h"
#include "page.h"
#include "texts.h"

#include <charconv>
#include <string>
#include <system_error>

using emscripten::val;

namespace {

constexpr double kDialogPointSize = texts::kDialogPointSize;
constexpr double kSmallestPointSize = texts::kSmallestPointSize;
constexpr std::string_view kText1Id = "Text1";

val byId(const val& document, std::string_view id) {
    return document.call<val>("getElementById", std::string(id));
}

bool present(const val& element) {
    return !element.isNull() && !element.isUndefined();
}

// An element the form holds is its own only while it is still in the
// page: another script, or an extension, may have taken it out.
bool inPage(const val& element) {
    return present(element) && element["isConnected"].as<bool>();
}

} // namespace

Form1::Form1(val document)
    : document_(std::move(document))
    , form_(byId(document_, "Form1"))
    , text1_(byId(document_, kText1Id))
    , label1_(byId(document_, "Label1"))
    , failure_(byId(document_, Page::kFailureId))
    , announcement_(byId(document_, Page::kAnnouncementId))
    , logic_(*this, [this](const segments::ControlFailure& failure) { fail(failure); }) {
    const val onclick = val::module_property("Form1_click");
    buttons_.reserve(segments::kSegmentCount);
    elements_.reserve(segments::kSegmentCount);
    for (std::size_t row = 0; row < segments::kSegmentCount; ++row) {
        const segments::SegmentRow& segment = segments::kSegmentTable[row];
        buttons_.push_back(byId(document_, segment.button));
        elements_.push_back(byId(document_, segment.element));
        // The click handler gets the row first, then the event.
        if (present(buttons_[row])) {
            buttons_[row].set("onclick", onclick.call<val>("bind", val::null(), row));
        }
    }
    fitFont();
    pressEarly();
    if (present(form_)) {
        form_.call<void>("setAttribute", std::string(Page::kReadyAttribute), std::string());
    }
}

void Form1::pressEarly() {
    // From here on the buttons' own handlers take every press, and the
    // value box its own typing.
    const val keep = val::module_property("keepEarly");
    val early = val::module_property("early");
    if (!present(keep) || !present(early)) {
        return; // a page without the script that keeps them
    }
    document_.call<void>("removeEventListener", std::string("click"), keep, true);
    document_.call<void>("removeEventListener", std::string("input"), keep, true);
    // What was typed into the value box is in it already, with its caret
    // where the user left it; the presses made before the typing would
    // write over it.
    const bool box = inPage(text1_);
    const val typed = box ? text1_["value"] : val::undefined();
    const val start = box ? text1_["selectionStart"] : val::undefined();
    const val end = box ? text1_["selectionEnd"] : val::undefined();
    const val direction = box ? text1_["selectionDirection"] : val::undefined();
    bool typedLast = false;
    const auto count = early["length"].as<std::size_t>();
    for (std::size_t i = 0; i < count; ++i) {
        const auto id = early[i].as<std::string>();
        if (id == kText1Id) {
            typedLast = true;
        }
        for (std::size_t row = 0; row < segments::kSegmentCount; ++row) {
            if (segments::kSegmentTable[row].button == id) {
                click(row);
                typedLast = false;
            }
        }
    }
    early.set("length", 0);
    if (typedLast && !failed_ && box && typed.isString()) {
        text1_.set("value", typed);
        if (start.isNumber() && end.isNumber()) {
            text1_.call<void>("setSelectionRange", start, end, direction);
        }
    }
}

void Form1::fitFont() {
    // The layout's boxes were made for an 8-point dialog font. The page's
    // family may run wider than the one they were made for; then step the
    // size down until the widest text, the label, fits its box.
    if (!inPage(form_) || !inPage(label1_)) {
        return;
    }
    const double room = layout::toPixels(layout::kLabel1).width;
    val range = document_.call<val>("createRange");
    range.call<void>("selectNodeContents", label1_);
    for (double size = kDialogPointSize; size >= kSmallestPointSize; size -= 0.25) {
        form_["style"].set("fontSize", std::to_string(size) + "pt");
        if (range.call<val>("getBoundingClientRect")["width"].as<double>() <= room) {
            break;
        }
    }
}

void Form1::click(std::size_t row) {
    if (!failed_ && row < segments::kSegmentCount) {
        (logic_.*segments::SegmentLogic::kClickHandlers[row])();
    }
}

bool Form1::readColour(std::size_t element, segments::Colour& colour) {
    if (element >= elements_.size() || !inPage(elements_[element])) {
        return false;
    }
    const segments::ColourProperty property = segments::kSegmentTable[element].property;
    const val written = elements_[element]["dataset"][Page::colourDatasetKey(property)];
    if (!written.isString()) {
        return false;
    }
    const auto text = written.as<std::string>();
    segments::Colour value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return false;
    }
    colour = value;
    return true;
}

bool Form1::writeColour(std::size_t element, segments::Colour colour) {
    if (element >= elements_.size() || !inPage(elements_[element])) {
        return false;
    }
    const segments::ColourProperty property = segments::kSegmentTable[element].property;
    elements_[element]["dataset"].set(Page::colourDatasetKey(property), std::to_string(colour));
    elements_[element]["style"].set("backgroundColor", toCssColour(colour));
    const bool lit = segments::isLit(colour);
    val& button = buttons_[element];
    if (present(button)) {
        button.call<void>("setAttribute", std::string("aria-pressed"),
                          std::string(lit ? "true" : "false"));
        button.call<void>("setAttribute", std::string("aria-describedby"),
                          std::string(lit ? Page::kLitId : Page::kUnlitId));
    }
    return true;
}

bool Form1::writeText(std::string_view text) {
    if (!inPage(text1_)) {
        return false;
    }
    const std::string value(text);
    text1_.set("value", value);
    // The box may refuse the write: then the text is not what was written.
    if (text1_["value"].as<std::string>() != value) {
        return false;
    }
    // Announced as a screen reader names a value box, by its label and
    // value; the focus stays on the button.
    if (present(announcement_)) {
        announcement_.set("textContent", std::string(Page::kLabelText) + " " + value);
    }
    return true;
}

void Form1::fail(const segments::ControlFailure& failure) {
    failed_ = true;
    const std::string description = failure.describe();
    val::global("console").call<void>("error", "szegmens: fatal error: " + description);
    if (present(failure_)) {
        failure_.set("textContent", description);
    }
    for (val& button : buttons_) {
        if (present(button)) {
            button.set("disabled", true);
        }
    }
    if (present(text1_)) {
        text1_.set("disabled", true);
    }
}
