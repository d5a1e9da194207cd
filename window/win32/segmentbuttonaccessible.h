#pragma once

#include "comruntime.h"
#include "texts.h"
#include "widetext.h"

#include <windows.h>

#include <oleacc.h>
#include <wrl/client.h>

#include <functional>
#include <memory>
#include <type_traits>

// What assistive technology sees of a segment button: a toggle, a check
// box that is checked while its element is lit, named by its caption and
// described in Hungarian ("világít" / "nem világít"), whose default action
// presses the button as a click does. The system's own object for the
// button (from CreateStdAccessibleObject) answers the rest: its place, the
// focus, its parent and neighbours, its keyboard shortcut. On screen the
// button stays an ordinary push button.
//
// The window makes one for each button when a client first asks, keeps a
// reference, and disconnects it when the button goes: from then on every
// call answers RPC_E_DISCONNECTED.
class SegmentButtonAccessible final : public IAccessible, public IOleWindow {
public:
    // Null if the system's object cannot be made. `lit` tells whether the
    // button's element is lit now.
    static Microsoft::WRL::ComPtr<SegmentButtonAccessible>
    create(HWND button, const ComRuntime& com, std::function<bool()> lit);

    // Cuts remote clients off through `com`, the runtime the object was
    // made with.
    void disconnect(const ComRuntime& com);

    static constexpr const wchar_t* kLitDescription =
        widetext::kWide<texts::kLitDescription>.data();
    static constexpr const wchar_t* kUnlitDescription =
        widetext::kWide<texts::kUnlitDescription>.data();
    // The default action, as a check box names it: what a press does now.
    static constexpr const wchar_t* kCheckAction = widetext::kWide<texts::kCheckAction>.data();
    static constexpr const wchar_t* kUncheckAction = widetext::kWide<texts::kUncheckAction>.data();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: declined, no type information
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

    // IAccessible: answered here
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;

    // IAccessible: the system's object's
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

    // IOleWindow: the button, so that a client finds the window of the
    // object (WindowFromAccessibleObject)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;

private:
    struct FreeModule {
        void operator()(HMODULE module) const { FreeLibrary(module); }
    };
    using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;

    SegmentButtonAccessible(HWND button, Module allocStringModule,
                            ComRuntime::AllocString allocString,
                            Microsoft::WRL::ComPtr<IAccessible> standard,
                            std::function<bool()> lit);
    ~SegmentButtonAccessible() = default;

    // S_OK for the button itself, E_INVALIDARG for any child, and
    // RPC_E_DISCONNECTED once the button has gone.
    HRESULT check(const VARIANT& child) const;
    // One of the answers given here: `make()` for the button itself, once
    // check() has let the call through; `result` emptied otherwise.
    template <typename Make> HRESULT text(const VARIANT& child, BSTR* result, Make make) const {
        if (result == nullptr) {
            return E_POINTER;
        }
        *result = nullptr;
        if (const HRESULT checked = check(child); checked != S_OK) {
            return checked;
        }
        *result = allocString_(make());
        return *result != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    template <typename Make>
    HRESULT number(const VARIANT& child, VARIANT* result, Make make) const {
        if (result == nullptr) {
            return E_POINTER;
        }
        result->vt = VT_EMPTY;
        if (const HRESULT checked = check(child); checked != S_OK) {
            return checked;
        }
        result->vt = VT_I4;
        result->lVal = make();
        return S_OK;
    }
    // `call` on the system's object; RPC_E_DISCONNECTED once it has gone.
    template <typename Call> HRESULT forward(Call call) {
        return standard_ != nullptr ? call(*standard_.Get()) : RPC_E_DISCONNECTED;
    }

    ULONG references_ = 1;
    HWND button_;
    Module allocStringModule_; // holds the library of allocString_
    ComRuntime::AllocString allocString_;
    Microsoft::WRL::ComPtr<IAccessible> standard_;
    std::function<bool()> lit_;
};
