// The baselines for start-up on Windows: a bare Win32 window of the
// program's client size, place and frame, its background the unlit colour
// so that a probe can see its first frame. With --label it also shows one
// STATIC control of one letter in the message font: the least text a
// window can show, and so what drawing any text at all costs.
//
// Built a second time as bare_win32_platform (SZEGMENS_BARE_PLATFORM), with
// what the program takes from the platform beyond a window: the program's
// manifest, so version 6 of the common controls, and one push button,
// which loads them. (The program gets COM and the accessibility libraries
// only when an accessibility client asks, so they are not here.)
// The program's start-up over this variant's is the cost of its own code.
#include <windows.h>

#include <cwchar>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
    const bool label = std::wcscmp(commandLine, L"--label") == 0;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = CreateSolidBrush(RGB(0x00, 0xFF, 0x00));
    windowClass.lpszClassName = L"BareWindow";
    if (RegisterClassExW(&windowClass) == 0) {
        return 1;
    }

    // The program's frame: a caption, a system menu, a minimise box.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{153, 109, 153 + 304, 109 + 297};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const HWND window = CreateWindowExW(
        0, windowClass.lpszClassName, L"bare Win32 window", style, frame.left, frame.top,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    if (label) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
        // Top right, clear of the pixel that the probe reads.
        const HWND text = CreateWindowExW(0, L"STATIC", L"a", WS_CHILD | WS_VISIBLE, 260, 8, 33, 17,
                                          window, nullptr, instance, nullptr);
        SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
#ifdef SZEGMENS_BARE_PLATFORM
    // Top right, clear of the pixel that the probe reads.
    CreateWindowExW(0, L"BUTTON", L"a", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 260, 30, 33, 25,
                    window, nullptr, instance, nullptr);
#endif
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
