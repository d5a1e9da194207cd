#include "form1.h"

#include "comruntime.h"
#include "dialogfont.h"
#include "drawing.h"
#include "fatalerror.h"
#include "segmentbuttonaccessible.h"
#include "win32layout.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>
#include <utility>

namespace {

std::wstring widen(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

HINSTANCE thisModule() {
    return GetModuleHandleW(nullptr);
}

} // namespace

Form1::Form1()
    : Form1(exitOnControlFailure) {}

Form1::Form1(segments::SegmentLogic::FatalHandler onFatal)
    : logic_(*this, std::move(onFatal)) {
    // The standard controls in the version the manifest asks for (6).
    const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    if (!registerClass()) {
        return;
    }
    // Placed for the system DPI; once the window exists, its own DPI (that
    // of the monitor it stands on) takes over.
    const UINT dpi = GetDpiForSystem();
    RECT frame = win32layout::toRect(layout::kClient, dpi);
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi);
    CreateWindowExW(kExStyle, kClassName, kTitle, kStyle, frame.left, frame.top,
                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                    thisModule(), this);
}

Form1::~Form1() {
    // The buttons' objects are disconnected as the buttons go, before COM.
    if (hwnd_ != nullptr) {
        DestroyWindow(hwnd_);
    }
}

LRESULT CALLBACK Form1::buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    // Each button carries the Form1 that made it; its row is its ID's.
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(button, GWLP_USERDATA));
    if (form == nullptr) {
        return CallWindowProcW(buttonClassProc_, button, message, wParam, lParam);
    }
    const auto row = static_cast<std::size_t>(GetDlgCtrlID(button) - kFirstButtonId);
    return form->handleButton(row, button, message, wParam, lParam);
}

LRESULT Form1::handleButton(std::size_t row, HWND button, UINT message, WPARAM wParam,
                            LPARAM lParam) {
    switch (message) {
    case WM_GETOBJECT:
        // Zero-extended from 32 bits on 64-bit Windows. Every other object,
        // UI Automation's root too, is the button's own.
        if (static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
            if (const LRESULT object = accessibleObject(row, wParam); object != 0) {
                return object;
            }
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The button class has both first: it keeps the focus state
        // (BST_FOCUS) and draws the focus rectangle by them. The focused
        // button is the default push button, whichever way the focus came
        // (Tab, a click, the start), so that Enter presses it.
        const LRESULT result = CallWindowProcW(buttonClassProc_, button, message, wParam, lParam);
        SendMessageW(button, BM_SETSTYLE, message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                     TRUE);
        return result;
    }
    case WM_NCDESTROY: {
        disconnectAccessible(row);
        // The button's own procedure back, for the last of its messages.
        const WNDPROC own = buttonClassProc_;
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        SetWindowLongPtrW(button, GWLP_USERDATA, 0);
        return CallWindowProcW(own, button, message, wParam, lParam);
    }
    default:
        break;
    }
    return CallWindowProcW(buttonClassProc_, button, message, wParam, lParam);
}

LRESULT Form1::accessibleObject(std::size_t row, WPARAM wParam) {
    if (row >= accessibles_.size() || buttons_[row] == nullptr) {
        return 0;
    }
    if (!com_) {
        // Tried once: a runtime that cannot be had now will not be had on
        // the next query either.
        if (comFailed_) {
            return 0;
        }
        com_ = ComRuntime::load();
        if (!com_) {
            comFailed_ = true;
            return 0;
        }
    }
    if (!accessibles_[row]) {
        accessibles_[row] = SegmentButtonAccessible::create(
            buttons_[row], *com_, [this, row] { return colours_.isLit(row); });
        if (!accessibles_[row]) {
            return 0;
        }
    }
    // The client's reference is LresultFromObject's own; the window keeps
    // its one.
    return com_->lresultFromObject(__uuidof(IAccessible), wParam,
                                   static_cast<IAccessible*>(accessibles_[row].Get()));
}

void Form1::disconnectAccessible(std::size_t row) {
    if (row < accessibles_.size() && accessibles_[row]) {
        accessibles_[row]->disconnect(*com_);
        accessibles_[row].Reset();
    }
}

bool Form1::registerClass() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &Form1::windowProc;
        windowClass.hInstance = thisModule();
        // The class's icon, which the window has from its creation on.
        // Given later, after the first paint, it cost some 100 kB more of
        // peak working set under Wine and saved no time that could be told
        // from the noise.
        windowClass.hIcon = LoadIconW(thisModule(), MAKEINTRESOURCEW(1));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The button-face colour: a system brush, which is never deleted.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered;
}

LRESULT CALLBACK Form1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message goes to the member function of the Form1 that made the
    // window, from WM_NCCREATE on; its pointer rides in the creation data.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const LRESULT result = form->handle(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->hwnd_ = nullptr;
    }
    return result;
}

void Form1::show(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    SetFocus(buttons_.front());
    UpdateWindow(hwnd_);
}

void Form1::createControls() {
    // Each control is made at its place for the window's DPI, in the font
    // for it: nothing moves or changes before the first paint.
    const HINSTANCE module = thisModule();
    auto create = [this, module](DWORD exStyle, const wchar_t* className, const wchar_t* text,
                                 DWORD style, const layout::Box& box, int id) {
        const RECT r = win32layout::toRect(box, dpi_);
        const HWND control =
            CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        return control;
    };
    for (std::size_t row = 0; row < segments::kSegmentCount; ++row) {
        const std::wstring caption = widen(segments::kSegmentTable[row].caption);
        buttons_[row] = create(0, L"BUTTON", caption.c_str(), WS_TABSTOP | BS_PUSHBUTTON,
                               layout::kButtons[row], kFirstButtonId + static_cast<int>(row));
        // A window-procedure subclass: every button has the same class
        // procedure, kept once.
        SetWindowLongPtrW(buttons_[row], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        const auto own = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            buttons_[row], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form1::buttonProc)));
        if (buttonClassProc_ == nullptr) {
            buttonClassProc_ = own;
        }
    }
    // The label stands just before the value box: assistive technology
    // names the box after it.
    label1_ = create(0, L"STATIC", kLabelText, SS_LEFT, layout::kLabel1, kLabel1Id);
    text1_ = create(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                    layout::kText1, kText1Id);
}

void Form1::applyDpi(UINT dpi, const RECT* suggested) {
    dpi_ = dpi;
    gdi::Font font = dialogFont(dpi);
    auto place = [this](HWND control, const layout::Box& box) {
        const RECT r = win32layout::toRect(box, dpi_);
        SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (std::size_t row = 0; row < buttons_.size(); ++row) {
        place(buttons_[row], layout::kButtons[row]);
    }
    place(text1_, layout::kText1);
    place(label1_, layout::kLabel1);
    for (HWND control : {buttons_[0], buttons_[1], buttons_[2], buttons_[3], buttons_[4],
                         buttons_[5], buttons_[6], buttons_[7], text1_, label1_}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    }
    // The controls hold the new font now; the old one can go.
    font_ = std::move(font);
    placeWindow(suggested);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Form1::placeWindow(const RECT* suggested) {
    placing_ = true;
    const RECT client = win32layout::toRect(layout::kClient, dpi_);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    RECT frame = client;
    if (suggested != nullptr) {
        frame = *suggested;
    } else {
        AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi_);
    }
    if (!isFrame(frame)) {
        SetWindowPos(hwnd_, nullptr, frame.left, frame.top, frame.right - frame.left,
                     frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The frame drawn may differ from the one computed: measure it and make
    // the client area exactly its size (and, unless the system suggested a
    // place, at its place).
    RECT window{};
    RECT inside{};
    POINT origin{0, 0};
    GetWindowRect(hwnd_, &window);
    GetClientRect(hwnd_, &inside);
    ClientToScreen(hwnd_, &origin);
    const int extraWidth = (window.right - window.left) - inside.right;
    const int extraHeight = (window.bottom - window.top) - inside.bottom;
    int left = window.left;
    int top = window.top;
    if (suggested == nullptr) {
        left += client.left - origin.x;
        top += client.top - origin.y;
    }
    frame_ = {width + extraWidth, height + extraHeight};
    if (inside.right != width || inside.bottom != height || left != window.left ||
        top != window.top) {
        SetWindowPos(hwnd_, nullptr, left, top, width + extraWidth, height + extraHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    placing_ = false;
}

bool Form1::isFrame(const RECT& frame) const {
    RECT window{};
    GetWindowRect(hwnd_, &window);
    return EqualRect(&window, &frame) != FALSE;
}

LRESULT Form1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The window's own DPI, that of the monitor it stands on, which may
        // not be the system's it was placed for.
        dpi_ = GetDpiForWindow(hwnd_);
        font_ = dialogFont(dpi_);
        createControls();
        placeWindow(nullptr);
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            const int id = LOWORD(wParam);
            const auto row = static_cast<std::size_t>(id - kFirstButtonId);
            if (id >= kFirstButtonId && row < buttons_.size() &&
                reinterpret_cast<HWND>(lParam) == buttons_[row]) {
                (logic_.*segments::SegmentLogic::kClickHandlers[row])();
            }
        }
        return 0;
    case WM_ACTIVATE:
        // Keep the focused control across deactivation, as a dialog does.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(hwnd_, focus)) {
                focus_ = focus;
            }
        } else {
            SetFocus(focus_ != nullptr ? focus_ : buttons_.front());
        }
        return 0;
    case WM_SETFOCUS:
        SetFocus(focus_ != nullptr ? focus_ : buttons_.front());
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // The client area keeps its size whoever asks for another; only a
        // new DPI changes it, and minimising does as the system likes.
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        const bool minimised = (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_MINIMIZE) != 0;
        if (!placing_ && !minimised && (position->flags & SWP_NOSIZE) == 0 && frame_.cx > 0) {
            position->cx = frame_.cx;
            position->cy = frame_.cy;
        }
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
    case DM_GETDEFID:
        // The dialog manager's question on Tab and Enter: the default push
        // button is the focused one, however the focus came to it.
        for (std::size_t row = 0; row < buttons_.size(); ++row) {
            if (buttons_[row] != nullptr && GetFocus() == buttons_[row]) {
                return MAKELRESULT(kFirstButtonId + row, DC_HASDEFID);
            }
        }
        return 0;
    case WM_DPICHANGED:
        applyDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

void Form1::paint() {
    const gdi::PaintDC dc(hwnd_);
    const RECT& area = dc.area();
    RECT overlap{};
    for (std::size_t line = 0; line < layout::kLines.size(); ++line) {
        const RECT element = win32layout::elementRect(line, dpi_);
        if (IntersectRect(&overlap, &area, &element)) {
            drawing::drawSegment(dc.get(), line, colours_[line], dpi_);
        }
    }
    const RECT point = win32layout::elementRect(win32layout::kPoint, dpi_);
    if (IntersectRect(&overlap, &area, &point)) {
        drawing::drawPoint(dc.get(), colours_[win32layout::kPoint], dpi_);
    }
}

bool Form1::readColour(std::size_t element, segments::Colour& colour) {
    return colours_.read(element, colour);
}

bool Form1::writeColour(std::size_t element, segments::Colour colour) {
    segments::Colour before = 0;
    if (hwnd_ == nullptr || !colours_.read(element, before) || !colours_.write(element, colour)) {
        return false;
    }
    // Told once the state has changed, so that a client that asks while it
    // handles the event hears the new one.
    if (segments::isLit(before) != colours_.isLit(element)) {
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, buttons_[element], OBJID_CLIENT, CHILDID_SELF);
    }
    const RECT area = win32layout::elementRect(element, dpi_);
    return InvalidateRect(hwnd_, &area, TRUE) != FALSE;
}

bool Form1::writeText(std::string_view text) {
    if (text1_ == nullptr) {
        return false;
    }
    if (!SetWindowTextW(text1_, widen(text).c_str())) {
        return false;
    }
    // The edit control may not tell assistive technology itself.
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, text1_, OBJID_CLIENT, CHILDID_SELF);
    return true;
}
