// The main of every Windows test program here: a child entry when started
// with one's flag and its argument, else the tests.
#include "childrun.h"

#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<const char*, ChildMain>>& childEntries() {
    static std::vector<std::pair<const char*, ChildMain>> entries;
    return entries;
}

} // namespace

ChildEntry::ChildEntry(const char* flag, ChildMain run) {
    childEntries().emplace_back(flag, run);
}

ChildMain childEntry(const char* flag) {
    for (const auto& [name, run] : childEntries()) {
        if (std::strcmp(name, flag) == 0) {
            return run;
        }
    }
    return nullptr;
}

int main(int argc, char** argv) {
    // As an accessibility client is: the window's objects come through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc == 3) {
        if (const ChildMain child = childEntry(argv[1])) {
            return child(argv[2]);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
