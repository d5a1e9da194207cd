#include "fatalerror.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::wstring widen(std::string_view text) {
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

bool writeTo(HANDLE handle, std::string_view line) {
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = widen(line);
        DWORD written = 0;
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                             nullptr) != FALSE;
    }
    DWORD written = 0;
    return WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) !=
               FALSE &&
           written == line.size();
}

BOOL CALLBACK disableWindow(HWND window, LPARAM) {
    EnableWindow(window, FALSE);
    return TRUE;
}

} // namespace

bool writeToStandardError(std::string_view line) {
    // A GUI program started from a console has no standard error of its
    // own unless one was redirected to it: then it attaches to its parent's.
    const HANDLE own = GetStdHandle(STD_ERROR_HANDLE);
    if (usable(own)) {
        return writeTo(own, line);
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return false;
    }
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool written = writeTo(console, line);
    CloseHandle(console);
    return written;
}

void exitOnControlFailure(const segments::ControlFailure& failure) {
    const std::string description = failure.describe();
    writeToStandardError("szegmens: fatal error: " + description + "\n");

    // The box runs a message loop of its own: disable the windows first so
    // that no queued click can reach another handler while it is open.
    EnumThreadWindows(GetCurrentThreadId(), disableWindow, 0);
    MessageBoxW(nullptr, widen(description).c_str(), L"szegmens",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    std::exit(EXIT_FAILURE);
}
