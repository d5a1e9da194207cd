// Run once by the `wine` fixture's set-up, before any test: its window
// starts the prefix's desktop and services, so that no test pays for
// them, and it checks that the prefix has the fonts the windows are
// measured with. Exits 1, with a message on standard error, if the
// message font the system names is not the font it gets.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "wine warm-up: %s failed (error %lu)\n", what, GetLastError());
    return 1;
}

} // namespace

int wmain() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return fail("SystemParametersInfoW(SPI_GETNONCLIENTMETRICS)");
    }
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    if (font == nullptr) {
        return fail("CreateFontIndirectW");
    }
    const HWND window = CreateWindowExW(0, L"STATIC", L"warm-up", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                        100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        return fail("CreateWindowExW");
    }
    // Never shown: under Wine with no window manager, destroying a shown
    // window waits two seconds for one.

    wchar_t face[LF_FACESIZE] = {};
    const HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    const int length = GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    DeleteObject(font);
    if (length == 0) {
        return fail("GetTextFaceW");
    }
    if (std::wcscmp(face, metrics.lfMessageFont.lfFaceName) != 0) {
        std::fprintf(stderr,
                     "wine warm-up: the message font \"%ls\" is not in the prefix: "
                     "the font mapper gave \"%ls\"\n",
                     metrics.lfMessageFont.lfFaceName, face);
        return 1;
    }
    return 0;
}
