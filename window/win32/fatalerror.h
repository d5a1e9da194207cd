#pragma once

#include "controlfailure.h"

#include <string_view>

// The program's answer to a failed control operation: disables its windows,
// says which operation failed in a message box (and on standard error, when
// there is one), then ends the program with status 1. Never returns to the
// message loop.
[[noreturn]] void exitOnControlFailure(const segments::ControlFailure& failure);

// Writes one line to standard error: the process's own, or else the console
// of the process that started it. False when there is neither.
bool writeToStandardError(std::string_view line);
