/*
 * Implements IAccPropServices in memory, so that annotation calls leave a record in public fields
 * instead of reaching the system. Setting and clearing a window's description are the two
 * operations that succeed, and both accept only the client object itself with the description
 * property. A call that names another target or property is refused and counted in wrongTarget, as
 * are the two other setters that take a window. The remaining annotation methods just answer
 * E_NOTIMPL.
 */
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <map>
#include <string>

// Stands in for the system's accessibility property service: keeps the
// description last annotated on each window, and which windows had their
// annotations cleared.
class FakeAnnotations : public IAccPropServices {
public:
    std::map<HWND, std::wstring> descriptions;
    // Counts the accepted clears per window; a window that was never cleared has no entry.
    std::map<HWND, int> cleared;
    int wrongTarget = 0; // annotations of anything but a window's own client

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IAccPropServices) {
            *object = static_cast<IAccPropServices*>(this);
            // The caller receives a reference of its own and must release it: from a fresh object
            // the count goes from 1 to 2, and back to 1 on Release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Reaching zero deletes nothing, so the object's lifetime stays with whoever created it, and
    // the count can still be read from references afterwards.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND window, DWORD object, DWORD child,
                                             MSAAPROPID property, LPCWSTR text) override {
        if (object != static_cast<DWORD>(OBJID_CLIENT) || child != CHILDID_SELF ||
            property != PROPID_ACC_DESCRIPTION) {
            ++wrongTarget;
            return E_INVALIDARG;
        }
        // A second annotation of the same window replaces the first. The text must not be null,
        // since it is assigned to a std::wstring.
        descriptions[window] = text;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND window, DWORD object, DWORD child,
                                             const MSAAPROPID* properties, int count) override {
        // The count is tested before properties[0] is read, so an empty list is refused without
        // touching the array.
        if (object != static_cast<DWORD>(OBJID_CLIENT) || child != CHILDID_SELF || count != 1 ||
            properties[0] != PROPID_ACC_DESCRIPTION) {
            ++wrongTarget;
            return E_INVALIDARG;
        }
        // The entry in descriptions stays, so the last text can still be read after a clear; two
        // clears of one window give 2 here.
        ++cleared[window];
        return S_OK;
    }

    // Not used by the window.
    HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int,
                                            IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override {
        // Counted as well as refused, so that annotating a window by this route shows up even if
        // the caller ignores the result.
        ++wrongTarget;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int,
                                                IAccPropServer*, AnnoScope) override {
        ++wrongTarget;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**,
                                                        DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*,
                                                          DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int,
                                                 IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*,
                                                           DWORD*) override {
        return E_NOTIMPL;
    }

    // Starts at 1 for the creator's own reference, as COM objects conventionally do.
    ULONG references = 1;
};
