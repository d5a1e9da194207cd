#pragma once

// Child processes of the tests: the test program itself started again
// with a flag (a child entry, below), or the program, each run to its end
// with what it wrote.
#include "childprocess.h"

#include <windows.h>

#include <array>
#include <functional>
#include <string>

struct Ended {
    DWORD status = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

// Runs `commandLine` with its standard output and error in pipes of ours,
// hands the process to `started`, and waits (for ChildProcess::kDeadline)
// for it to end. A process that has not ended by then, or that `started`
// gives up on by answering false, is ended at once, with status 0xDEAD.
inline Ended run(std::wstring commandLine, const std::function<bool(HANDLE)>& started = {}) {
    ChildProcess child(std::move(commandLine));
    Ended result;
    if (!child.started()) {
        result.err = "the child could not be started: error " + std::to_string(child.startError());
        return result;
    }
    if (started && !started(child.handle())) {
        result.status = child.wait(0);
    } else {
        result.status = child.wait();
    }
    result.out = child.out();
    result.err = child.err();
    return result;
}

inline std::wstring thisProgram() {
    std::array<wchar_t, MAX_PATH> path{};
    GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return path.data();
}

// What this test program does, in place of its tests, when started with
// FLAG and one argument: a test that needs a process of its own (a fatal
// error, a system DPI) starts this program again so. Made at namespace
// scope in the test's own file; main (testmain.cpp) looks the flag up.
using ChildMain = int (*)(const char* argument);
struct ChildEntry {
    ChildEntry(const char* flag, ChildMain run);
};
// The entry made for FLAG, or null.
ChildMain childEntry(const char* flag);
