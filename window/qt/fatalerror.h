#pragma once

#include "controlfailure.h"

// The program's answer to a failed control operation: says which operation
// failed on standard error and, where a user can see one, in a message box,
// then ends the program with status 1. Never returns to the event loop.
[[noreturn]] void exitOnControlFailure(const segments::ControlFailure& failure);
