#pragma once

// Whether a command line, as GetCommandLineW() gives it, holds anything
// after the program's name: any word, an empty quoted one ("") too. The
// name is quoted up to the next quote, or else runs to the first space or
// tab; the blanks after it are not an argument.
bool hasArguments(const wchar_t* commandLine);
