#pragma once

#include <string>
#include <string_view>

// Whether a command line, as GetCommandLineW() gives it, holds anything
// after the program's name: any word, an empty quoted one ("") too. When
// the line begins with `modulePath`, the program's own full path, unquoted
// (compared as Windows compares paths, ignoring case), that whole path is
// the name, spaces and all, if the line ends there or a space or tab
// follows: so Windows hands it to a program started by CreateProcessW with
// no command line of its own, or by a launcher that does not quote it.
// Otherwise the name is quoted up to the next quote, or else runs to the
// first space or tab, as CommandLineToArgvW reads it. The blanks after it
// are not an argument.
bool hasArguments(const wchar_t* commandLine, std::wstring_view modulePath = {});

// The program's own full path, as GetModuleFileNameW() gives it, however
// long; empty if it cannot be had.
std::wstring modulePath();
