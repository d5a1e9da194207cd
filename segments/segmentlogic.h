#pragma once

#include "controlfailure.h"
#include "controls.h"
#include "segmenttable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace segments {

// The state of the converter and the routines that change it. Whether an
// element is lit is not kept here: it is the colour the element has in the
// window, read at every press. The weight fields follow that colour.
class SegmentLogic {
public:
    // Called with the failed operation; the routine that hit it stops right
    // after, whether or not the handler returns.
    using FatalHandler = std::function<void(const ControlFailure&)>;

    SegmentLogic(Controls& controls, FatalHandler onFatal);

    // The weight fields, one per element, each 0 or the element's weight,
    // and the code value last computed by konvert(). All 0 at creation.
    std::int16_t a = 0;
    std::int16_t b = 0;
    std::int16_t c = 0;
    std::int16_t d = 0;
    std::int16_t e = 0;
    std::int16_t f = 0;
    std::int16_t g = 0;
    std::int16_t tp = 0;
    std::int16_t ertek = 0;

    // Recomputes ertek from all eight weight fields and writes its decimal
    // text into the value box.
    void konvert();

    // The Click handlers of Command1 … Command8.
    void Command1_Click() { press(0); }
    void Command2_Click() { press(1); }
    void Command3_Click() { press(2); }
    void Command4_Click() { press(3); }
    void Command5_Click() { press(4); }
    void Command6_Click() { press(5); }
    void Command7_Click() { press(6); }
    void Command8_Click() { press(7); }

    // The Click handler of each row of kSegmentTable, in row order.
    using ClickHandler = void (SegmentLogic::*)();
    static const std::array<ClickHandler, kSegmentCount> kClickHandlers;

    // The routine behind every handler: toggles the element of `row` in
    // kSegmentTable, sets its weight field, then calls konvert().
    void press(std::size_t row);

    // The weight field of `row` in kSegmentTable.
    std::int16_t& weightField(std::size_t row);

private:
    Controls& controls_;
    FatalHandler onFatal_;
};

} // namespace segments
