#pragma once

#include <windows.h>

#include <oleacc.h>

#include <memory>

// COM and the accessibility libraries (ole32, oleaut32, oleacc), loaded at
// run time when an accessibility client first asks for a button's object:
// the program imports none of them, and while no client runs it loads none.
// COM is initialised apartment-threaded on the thread that loads them, the
// window's, where remote calls then arrive as messages; it is uninitialised
// and the libraries let go when this goes.
class ComRuntime {
public:
    // Null if a library or one of its functions is missing, or COM cannot
    // be initialised on this thread.
    static std::unique_ptr<ComRuntime> load();
    ~ComRuntime();
    ComRuntime(const ComRuntime&) = delete;
    ComRuntime& operator=(const ComRuntime&) = delete;

    // The system's own object for a window (CreateStdAccessibleObject).
    HRESULT createStandardObject(HWND window, LONG objectId, REFIID iid, void** object) const;
    // The answer to WM_GETOBJECT that hands `object` to the client
    // (LresultFromObject, which takes a reference of its own).
    LRESULT lresultFromObject(REFIID iid, WPARAM wParam, IUnknown* object) const;
    // Cuts every remote client of `object` off (CoDisconnectObject).
    void disconnect(IUnknown* object) const;
    // The function that makes a string for a client to free (SysAllocString).
    using AllocString = BSTR(WINAPI*)(const OLECHAR*);
    AllocString allocStringFunction() const;

private:
    struct FreeModule {
        void operator()(HMODULE module) const { FreeLibrary(module); }
    };
    using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;

    ComRuntime() = default;

    Module ole32_;
    Module oleaut32_;
    Module oleacc_;
    bool initialised_ = false; // CoInitializeEx succeeded: CoUninitialize at the end
    void(WINAPI* uninitialise_)() = nullptr;
    HRESULT(WINAPI* disconnect_)(LPUNKNOWN, DWORD) = nullptr;
    AllocString allocString_ = nullptr;
    HRESULT(WINAPI* createStandardObject_)(HWND, LONG, REFIID, void**) = nullptr;
    LRESULT(WINAPI* lresultFromObject_)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
};
