/*
 * Gives a colour property its name as text, or "?" for a value outside the enum.
 */
#include "segmenttable.h"

namespace segments {

std::string_view propertyName(ColourProperty property) {
    switch (property) {
    case ColourProperty::BorderColor:
        return "BorderColor";
    case ColourProperty::FillColor:
        return "FillColor";
    }
    return "?";
}

} // namespace segments
