// The start-up baseline of the Windows program: a plain rendition of its
// window, written in one file from the layout table as a Win32 programmer
// would write it. The same client size, place, title and style, and the
// program's manifest (so version 6 of the common controls, and the DPI
// awareness it declares); the eight buttons, the edit box and the label,
// each created at the layout's place in the message font; a paint routine
// with the seven pens and the point, every element unlit; the first
// button focused; the dialog manager's loop. Nothing else: no
// accessibility of its own, no font fitting, no DPI handling beyond the
// manifest, no icon, no press logic.
#include "layout.h"
#include "segmenttable.h"
#include "texts.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace {

constexpr COLORREF kUnlit = RGB(0x00, 0xFF, 0x00);
constexpr int kFirstButtonId = 101;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

std::wstring widen(std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size)));
    return wide;
}

RECT toRect(const layout::Box& twips) {
    const layout::Box box = layout::toPixels(twips);
    return {box.left, box.top, box.left + box.width, box.top + box.height};
}

HWND createControl(HWND parent, DWORD exStyle, const wchar_t* className, const wchar_t* text,
                   DWORD style, const layout::Box& place, int id, HFONT font) {
    const RECT r = toRect(place);
    const HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style,
                                         r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                         GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void paint(HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    const LOGBRUSH brush{BS_SOLID, kUnlit, 0};
    const HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                                  static_cast<DWORD>(layout::kLinePenWidth), &brush, 0, nullptr);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    for (const layout::Segment& twips : layout::kLines) {
        const layout::Segment line = layout::toPixels(twips);
        MoveToEx(dc, line.x1, line.y1, nullptr);
        LineTo(dc, line.x2, line.y2);
    }
    const HPEN outline = CreatePen(PS_INSIDEFRAME, 1, GetSysColor(COLOR_WINDOWTEXT));
    const HBRUSH fill = CreateSolidBrush(kUnlit);
    SelectObject(dc, outline);
    const HGDIOBJ oldBrush = SelectObject(dc, fill);
    const RECT point = toRect(layout::kShape1);
    Ellipse(dc, point.left, point.top, point.right, point.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(fill);
    DeleteObject(outline);
    DeleteObject(pen);
    EndPaint(window, &ps);
}

HFONT messageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static HFONT font = nullptr;
    switch (message) {
    case WM_CREATE:
        font = messageFont();
        for (std::size_t row = 0; row < segments::kSegmentCount; ++row) {
            const std::wstring caption = widen(segments::kSegmentTable[row].caption);
            createControl(window, 0, L"BUTTON", caption.c_str(),
                          WS_TABSTOP | (row == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                          layout::kButtons[row], kFirstButtonId + static_cast<int>(row), font);
        }
        createControl(window, 0, L"STATIC", widen(texts::kLabelText).c_str(), SS_LEFT,
                      layout::kLabel1, 202, font);
        createControl(window, WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                      layout::kText1, 201, font);
        return 0;
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_DESTROY:
        DeleteObject(font);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"PlainForm1";
    if (RegisterClassExW(&windowClass) == 0) {
        return 1;
    }
    RECT frame = toRect(layout::kClient);
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    const HWND window = CreateWindowExW(
        0, windowClass.lpszClassName, widen(texts::kTitle).c_str(), kStyle, frame.left, frame.top,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window, show);
    SetFocus(GetDlgItem(window, kFirstButtonId));
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
