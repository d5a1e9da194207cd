#include "comruntime.h"

#include <type_traits>

namespace {

// A function of a DLL loaded at run time, as the type it has; false if the
// DLL lacks it.
template <typename Function> bool find(HMODULE module, const char* name, Function& function) {
    function =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    return function != nullptr;
}

} // namespace

std::unique_ptr<ComRuntime> ComRuntime::load() {
    std::unique_ptr<ComRuntime> com(new ComRuntime);
    com->ole32_.reset(LoadLibraryW(L"ole32.dll"));
    com->oleaut32_.reset(LoadLibraryW(L"oleaut32.dll"));
    com->oleacc_.reset(LoadLibraryW(L"oleacc.dll"));
    if (!com->ole32_ || !com->oleaut32_ || !com->oleacc_) {
        return nullptr;
    }
    HRESULT(WINAPI * initialise)(LPVOID, DWORD) = nullptr;
    if (!find(com->ole32_.get(), "CoInitializeEx", initialise) ||
        !find(com->ole32_.get(), "CoUninitialize", com->uninitialise_) ||
        !find(com->ole32_.get(), "CoDisconnectObject", com->disconnect_) ||
        !find(com->oleaut32_.get(), "SysAllocString", com->allocString_) ||
        !find(com->oleacc_.get(), "CreateStdAccessibleObject", com->createStandardObject_) ||
        !find(com->oleacc_.get(), "LresultFromObject", com->lresultFromObject_)) {
        return nullptr;
    }
    // S_FALSE when this thread has COM already, which counts as well; a
    // thread that is multithreaded already cannot serve the objects.
    if (FAILED(initialise(nullptr, COINIT_APARTMENTTHREADED))) {
        return nullptr;
    }
    com->initialised_ = true;
    return com;
}

ComRuntime::~ComRuntime() {
    if (initialised_) {
        uninitialise_();
    }
}

HRESULT ComRuntime::createStandardObject(HWND window, LONG objectId, REFIID iid,
                                         void** object) const {
    return createStandardObject_(window, objectId, iid, object);
}

LRESULT ComRuntime::lresultFromObject(REFIID iid, WPARAM wParam, IUnknown* object) const {
    return lresultFromObject_(iid, wParam, object);
}

void ComRuntime::disconnect(IUnknown* object) const {
    disconnect_(object, 0);
}

ComRuntime::AllocString ComRuntime::allocStringFunction() const {
    return allocString_;
}
