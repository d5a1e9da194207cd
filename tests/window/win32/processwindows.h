#pragma once

#include <windows.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>

// Finding the windows of another process, as the tests that start one do.

inline std::wstring windowText(HWND window) {
    std::array<wchar_t, 256> text{};
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

inline std::wstring className(HWND window) {
    std::array<wchar_t, 64> name{};
    GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    return name.data();
}

// Polls the top-level windows of PROCESS every 20 ms until one of them is
// visible and of class WINDOW_CLASS, for at most DEADLINE ms or until
// PROCESS has ended; hands every window of the process to SEEN on the way.
// Null if none came.
inline HWND waitForVisibleWindow(HANDLE process, const std::wstring& windowClass, DWORD deadline,
                                 const std::function<void(HWND)>& seen = {}) {
    struct Search {
        DWORD process;
        const std::wstring& windowClass;
        const std::function<void(HWND)>& seen;
        HWND found = nullptr;
    } search{GetProcessId(process), windowClass, seen};
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline);
    while (search.found == nullptr && std::chrono::steady_clock::now() < end) {
        if (WaitForSingleObject(process, 20) == WAIT_OBJECT_0) {
            break;
        }
        EnumWindows(
            [](HWND window, LPARAM found) {
                auto& search = *reinterpret_cast<Search*>(found);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == search.process) {
                    if (search.seen) {
                        search.seen(window);
                    }
                    if (IsWindowVisible(window) && className(window) == search.windowClass) {
                        search.found = window;
                    }
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}
