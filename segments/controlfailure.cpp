/*
 * Builds the one-line message for a failed control operation; colour and text writes share the
 * verb "writing".
 */
#include "controlfailure.h"

namespace segments {

std::string ControlFailure::describe() const {
    const std::string_view verb = operation == Operation::ReadColour ? "reading " : "writing ";
    std::string text;
    text.reserve(48);
    text.append(verb).append(property).append(" of ").append(control).append(" failed");
    return text;
}

} // namespace segments
