#pragma once

#include "messageloop.h"

#include <windows.h>

#include <chrono>
#include <functional>

// Handles every message waiting, as the program's loop does, until `done`
// holds or ten seconds pass. WM_QUIT from an earlier window is dropped.
inline bool pumpUntil(HWND dialog, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_QUIT) {
                handleMessage(dialog, message);
            }
        }
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

inline void pump(HWND dialog) {
    pumpUntil(dialog, [] { return true; });
}
