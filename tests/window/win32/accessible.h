/*
 * Reads a window's accessible name and description as strings: the constructor fetches the
 * IAccessible of its client area, get() calls whichever property getter it is handed, and the
 * destructor releases the reference.
 */
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>

// The accessible object of a control, from the system's accessibility layer.
struct Accessible {
    explicit Accessible(HWND window) {
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object));
    }
    ~Accessible() {
        if (object != nullptr) {
            object->Release();
        }
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    std::wstring get(HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, BSTR*)) {
        if (object == nullptr) {
            return L"<no accessible object>";
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        // S_FALSE is a success code meaning the property has no value, so only S_OK exactly counts
        // as an answer.
        if ((object->*property)(self, &text) != S_OK || text == nullptr) {
            return L"<none>";
        }
        std::wstring result(text, SysStringLen(text));
        // The getter passes ownership of the BSTR to its caller, so it is freed once copied.
        SysFreeString(text);
        return result;
    }
    std::wstring name() { return get(&IAccessible::get_accName); }
    std::wstring description() { return get(&IAccessible::get_accDescription); }

    IAccessible* object = nullptr;
};
