// The page's module: makes Form1 on the page, which is whole by then (the
// page loads this deferred), and keeps it for as long as the page is open;
// nothing, when the page has already failed to start.
#include "form1.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <optional>

namespace {

std::optional<Form1> form;

// Each button's onclick, bound to its row; the browser passes the event.
void click(std::size_t row, emscripten::val /*event*/) {
    if (form) {
        form->click(row);
    }
}

} // namespace

EMSCRIPTEN_BINDINGS(szegmens) {
    emscripten::function("Form1_click", &click);
}

int main() {
    // The script in the page's head has seen the page fail to start (another
    // script failed first): the page stays as it then showed itself.
    const emscripten::val stopped = emscripten::val::module_property("stopped");
    if (stopped.isString()) {
        return 0;
    }
    form.emplace(emscripten::val::global("document"));
    return 0;
}
