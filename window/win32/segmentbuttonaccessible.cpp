#include "segmentbuttonaccessible.h"

#include "comruntime.h"

#include <string>
#include <utility>

using Microsoft::WRL::ComPtr;

ComPtr<SegmentButtonAccessible> SegmentButtonAccessible::create(HWND button, const ComRuntime& com,
                                                                std::function<bool()> lit) {
    ComPtr<IAccessible> standard;
    if (FAILED(com.createStandardObject(button, OBJID_CLIENT, __uuidof(IAccessible),
                                        reinterpret_cast<void**>(standard.GetAddressOf())))) {
        return nullptr;
    }
    // The string allocator's library is held for as long as the object
    // lives: a client may keep the object after the window, and its COM
    // runtime, have gone.
    const ComRuntime::AllocString allocString = com.allocStringFunction();
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(allocString)),
                            &module)) {
        return nullptr;
    }
    ComPtr<SegmentButtonAccessible> object;
    object.Attach(new SegmentButtonAccessible(button, Module(module), allocString,
                                              std::move(standard), std::move(lit)));
    return object;
}

SegmentButtonAccessible::SegmentButtonAccessible(HWND button, Module allocStringModule,
                                                 ComRuntime::AllocString allocString,
                                                 ComPtr<IAccessible> standard,
                                                 std::function<bool()> lit)
    : button_(button)
    , allocStringModule_(std::move(allocStringModule))
    , allocString_(allocString)
    , standard_(std::move(standard))
    , lit_(std::move(lit)) {}

void SegmentButtonAccessible::disconnect(const ComRuntime& com) {
    if (button_ == nullptr) {
        return;
    }
    // Remote clients lose their proxies' references now; a client in this
    // process keeps its own, and is answered RPC_E_DISCONNECTED.
    com.disconnect(static_cast<IAccessible*>(this));
    button_ = nullptr;
    standard_.Reset();
    lit_ = nullptr;
}

HRESULT SegmentButtonAccessible::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // The interface IDs as the headers declare them: the program links no
    // oleacc, whose MinGW import library has a stub for IID_IAccessible.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
    } else if (iid == __uuidof(IOleWindow)) {
        *object = static_cast<IOleWindow*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG SegmentButtonAccessible::AddRef() {
    return ++references_;
}

ULONG SegmentButtonAccessible::Release() {
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT SegmentButtonAccessible::check(const VARIANT& child) const {
    if (button_ == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    const bool self = child.vt == VT_EMPTY || (child.vt == VT_I4 && child.lVal == CHILDID_SELF);
    return self ? S_OK : E_INVALIDARG;
}

HRESULT SegmentButtonAccessible::get_accName(VARIANT child, BSTR* name) {
    std::wstring caption;
    return text(child, name, [&] {
        caption.resize(static_cast<std::size_t>(GetWindowTextLengthW(button_)) + 1);
        caption.resize(static_cast<std::size_t>(
            GetWindowTextW(button_, caption.data(), static_cast<int>(caption.size()))));
        return caption.c_str();
    });
}

HRESULT SegmentButtonAccessible::get_accRole(VARIANT child, VARIANT* role) {
    return number(child, role, [] { return ROLE_SYSTEM_CHECKBUTTON; });
}

HRESULT SegmentButtonAccessible::get_accState(VARIANT child, VARIANT* state) {
    // The system's object says whether the button is there to use: shown,
    // on screen, enabled. What the button is to a client, a toggle, is said
    // here: never a pushed or default push button, checked while lit.
    long standard = 0;
    if (check(child) == S_OK) {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT asked{};
        if (SUCCEEDED(standard_->get_accState(self, &asked)) && asked.vt == VT_I4) {
            standard = asked.lVal;
        }
    }
    return number(child, state, [this, standard] {
        constexpr long kOwn = STATE_SYSTEM_PRESSED | STATE_SYSTEM_DEFAULT | STATE_SYSTEM_CHECKED |
                              STATE_SYSTEM_MIXED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE;
        // GetFocus() would answer for the calling thread only: ask the
        // button's, whoever calls.
        GUITHREADINFO thread{};
        thread.cbSize = sizeof(thread);
        const bool focused =
            GetGUIThreadInfo(GetWindowThreadProcessId(button_, nullptr), &thread) &&
            thread.hwndFocus == button_;
        // While the window is disabled (the program's message box is up)
        // the button takes no press, as its default action does not.
        const bool usable = IsWindowEnabled(GetParent(button_)) && IsWindowEnabled(button_);
        return (standard & ~kOwn) | STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0) |
               (usable ? 0 : STATE_SYSTEM_UNAVAILABLE) | (lit_() ? STATE_SYSTEM_CHECKED : 0);
    });
}

HRESULT SegmentButtonAccessible::get_accDescription(VARIANT child, BSTR* description) {
    return text(child, description,
                [this] { return lit_() ? kLitDescription : kUnlitDescription; });
}

HRESULT SegmentButtonAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return text(child, action, [this] { return lit_() ? kUncheckAction : kCheckAction; });
}

HRESULT SegmentButtonAccessible::accDoDefaultAction(VARIANT child) {
    if (const HRESULT checked = check(child); checked != S_OK) {
        return checked;
    }
    // The button's own notification of a click, posted as the button would
    // send it: the press happens once this call has returned to the client.
    // A disabled window (a message box of the program's is up) takes no
    // click, and no press.
    const HWND parent = GetParent(button_);
    if (!IsWindowEnabled(parent) || !IsWindowEnabled(button_)) {
        return E_FAIL;
    }
    const WPARAM command = MAKEWPARAM(GetDlgCtrlID(button_), BN_CLICKED);
    return PostMessageW(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(button_))
               ? S_OK
               : HRESULT_FROM_WIN32(GetLastError());
}

// No late binding: the system's object would answer through its own
// methods, as a push button. A client calls IAccessible's methods.
HRESULT SegmentButtonAccessible::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return button_ != nullptr ? S_OK : RPC_E_DISCONNECTED;
}
HRESULT SegmentButtonAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return button_ != nullptr ? E_NOTIMPL : RPC_E_DISCONNECTED;
}
HRESULT SegmentButtonAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return button_ != nullptr ? E_NOTIMPL : RPC_E_DISCONNECTED;
}
HRESULT SegmentButtonAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                        EXCEPINFO*, UINT*) {
    return button_ != nullptr ? E_NOTIMPL : RPC_E_DISCONNECTED;
}

// Everything else is the system's object's, while the button is there.
HRESULT SegmentButtonAccessible::get_accParent(IDispatch** parent) {
    return forward([&](IAccessible& standard) { return standard.get_accParent(parent); });
}
HRESULT SegmentButtonAccessible::get_accChildCount(LONG* count) {
    return forward([&](IAccessible& standard) { return standard.get_accChildCount(count); });
}
HRESULT SegmentButtonAccessible::get_accChild(VARIANT child, IDispatch** object) {
    return forward([&](IAccessible& standard) { return standard.get_accChild(child, object); });
}
HRESULT SegmentButtonAccessible::get_accValue(VARIANT child, BSTR* value) {
    return forward([&](IAccessible& standard) { return standard.get_accValue(child, value); });
}
HRESULT SegmentButtonAccessible::get_accHelp(VARIANT child, BSTR* help) {
    return forward([&](IAccessible& standard) { return standard.get_accHelp(child, help); });
}
HRESULT SegmentButtonAccessible::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
    return forward(
        [&](IAccessible& standard) { return standard.get_accHelpTopic(file, child, topic); });
}
HRESULT SegmentButtonAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return forward(
        [&](IAccessible& standard) { return standard.get_accKeyboardShortcut(child, shortcut); });
}
HRESULT SegmentButtonAccessible::get_accFocus(VARIANT* child) {
    return forward([&](IAccessible& standard) { return standard.get_accFocus(child); });
}
HRESULT SegmentButtonAccessible::get_accSelection(VARIANT* children) {
    return forward([&](IAccessible& standard) { return standard.get_accSelection(children); });
}
HRESULT SegmentButtonAccessible::accSelect(LONG flags, VARIANT child) {
    return forward([&](IAccessible& standard) { return standard.accSelect(flags, child); });
}
HRESULT SegmentButtonAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                             VARIANT child) {
    return forward([&](IAccessible& standard) {
        return standard.accLocation(left, top, width, height, child);
    });
}
HRESULT SegmentButtonAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    return forward(
        [&](IAccessible& standard) { return standard.accNavigate(direction, start, end); });
}
HRESULT SegmentButtonAccessible::accHitTest(LONG left, LONG top, VARIANT* child) {
    return forward([&](IAccessible& standard) { return standard.accHitTest(left, top, child); });
}
HRESULT SegmentButtonAccessible::put_accName(VARIANT child, BSTR name) {
    return forward([&](IAccessible& standard) { return standard.put_accName(child, name); });
}
HRESULT SegmentButtonAccessible::put_accValue(VARIANT child, BSTR value) {
    return forward([&](IAccessible& standard) { return standard.put_accValue(child, value); });
}

HRESULT SegmentButtonAccessible::GetWindow(HWND* window) {
    if (window == nullptr) {
        return E_POINTER;
    }
    *window = button_;
    return button_ != nullptr ? S_OK : RPC_E_DISCONNECTED;
}

HRESULT SegmentButtonAccessible::ContextSensitiveHelp(BOOL) {
    return button_ != nullptr ? E_NOTIMPL : RPC_E_DISCONNECTED;
}
