// The buttons' accessible objects, where no client in another process can
// reach them: their answers (E_INVALIDARG for any child; unavailable in a
// disabled window, invisible when hidden; the whole of a long caption as
// the name; late binding declined), one state change per change of lit
// state read by a hook inside the event, their default action, one object
// per button, none and no second try on a thread whose COM cannot serve
// them, and disconnected when the window goes.
#include "accessible.h"
#include "form1test.h"

#include <windows.h>

#include <oleacc.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

namespace {

// A button's object as a client in this process gets it: the answer to
// WM_GETOBJECT, its lParam zero-extended as it arrives on 64-bit Windows.
Microsoft::WRL::ComPtr<IAccessible> objectOf(HWND button) {
    const LRESULT answer = SendMessageW(button, WM_GETOBJECT, 0,
                                        static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)));
    Microsoft::WRL::ComPtr<IAccessible> object;
    if (answer > 0) {
        ObjectFromLresult(answer, __uuidof(IAccessible), 0,
                          reinterpret_cast<void**>(object.GetAddressOf()));
    }
    return object;
}

VARIANT childVariant(VARTYPE type, LONG id) {
    VARIANT child{};
    child.vt = type;
    child.lVal = id;
    return child;
}

// What each of the object's own answers gives for `child`: its HRESULTs,
// in the order name, role, state, description, default action, the action.
std::vector<HRESULT> answersFor(IAccessible* object, VARIANT child) {
    std::vector<HRESULT> results;
    BSTR text = nullptr;
    VARIANT value{};
    for (auto property : {&IAccessible::get_accName, &IAccessible::get_accDescription,
                          &IAccessible::get_accDefaultAction}) {
        results.push_back((object->*property)(child, &text));
        SysFreeString(text);
        text = nullptr;
    }
    results.push_back(object->get_accRole(child, &value));
    results.push_back(object->get_accState(child, &value));
    results.push_back(object->accDoDefaultAction(child));
    return results;
}

// Events this thread's hook hears from this process, by kind and window,
// and the state of each state change's object, read as the hook handles it.
class HeardEvents {
public:
    HeardEvents() {
        current_ = this;
        // In context: called inside NotifyWinEvent, as a hook that a
        // screen reader puts into the program's process is.
        hook_ = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE,
                                GetModuleHandleW(nullptr), &HeardEvents::onEvent,
                                GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
    }
    ~HeardEvents() {
        UnhookWinEvent(hook_);
        current_ = nullptr;
    }
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    bool hooked() const { return hook_ != nullptr; }
    // How many of `event` for (window, OBJID_CLIENT, CHILDID_SELF) came
    // since the last count, the events waiting handled first; -1 for any of
    // the kind on another object of the window.
    int count(DWORD event, HWND window) {
        pump(nullptr);
        int n = 0;
        for (const auto& [kind, from, object, child] : heard_) {
            if (kind == event && from == window) {
                n += object == OBJID_CLIENT && child == CHILDID_SELF ? 1 : -100;
            }
        }
        heard_.clear();
        return n < 0 ? -1 : n;
    }
    // The state read while the last state change was handled; -1 if none.
    long lastState() const { return lastState_; }

private:
    static void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                                 DWORD, DWORD) {
        if (current_ == nullptr) {
            return;
        }
        current_->heard_.push_back({event, window, object, child});
        Microsoft::WRL::ComPtr<IAccessible> accessible;
        VARIANT which{};
        VARIANT state{};
        if (event == EVENT_OBJECT_STATECHANGE &&
            SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                                static_cast<DWORD>(child),
                                                accessible.GetAddressOf(), &which)) &&
            accessible->get_accState(which, &state) == S_OK) {
            current_->lastState_ = state.lVal;
        }
    }

    struct Heard {
        DWORD event;
        HWND window;
        LONG object;
        LONG child;
    };
    static inline HeardEvents* current_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Heard> heard_;
    long lastState_ = -1;
};

// Each button's object of the program's own answers for the button alone:
// a check box named by its caption, focusable, focused while it has the
// focus; E_INVALIDARG for any child.
TEST_F(Form1Test, ButtonObjectsAnswerForTheirButtonAndNoChild) {
    const VARIANT self = childVariant(VT_I4, CHILDID_SELF);
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        SCOPED_TRACE(kControls[row].name);
        const auto object = objectOf(form->button(row));
        ASSERT_NE(object, nullptr);
        VARIANT value{};
        ASSERT_EQ(object->get_accRole(self, &value), S_OK);
        EXPECT_EQ(value.lVal, ROLE_SYSTEM_CHECKBUTTON);
        EXPECT_EQ(Accessible(form->button(row)).name(), kControls[row].text);
        ASSERT_EQ(object->get_accState(self, &value), S_OK);
        // Focused: Command1 at start, each after it only once given the focus.
        EXPECT_EQ(value.lVal, STATE_SYSTEM_FOCUSABLE | (row == 0 ? STATE_SYSTEM_FOCUSED : 0));
        SetFocus(form->button(row));
        ASSERT_EQ(object->get_accState(self, &value), S_OK);
        EXPECT_EQ(value.lVal, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
        SetFocus(form->text1());
        ASSERT_EQ(object->get_accState(self, &value), S_OK);
        EXPECT_EQ(value.lVal, STATE_SYSTEM_FOCUSABLE);
        for (const VARIANT& child : {childVariant(VT_I4, 1), childVariant(VT_I4, 8),
                                     childVariant(VT_I4, -1), childVariant(VT_BSTR, 0)}) {
            EXPECT_EQ(answersFor(object.Get(), child), std::vector<HRESULT>(6, E_INVALIDARG))
                << "child " << child.lVal << " of type " << child.vt;
        }
    }
    EXPECT_EQ(windowText(form->text1()), L"") << "a child's default action pressed the button";
}

// The system's object still says whether the button can be used and seen:
// unavailable while the window is disabled (as under the program's message
// box, when a control operation has failed), invisible while hidden; the
// rest of the state is the toggle's own.
TEST_F(Form1Test, ButtonObjectsKeepTheSystemsAvailabilityAndVisibility) {
    const VARIANT self = childVariant(VT_I4, CHILDID_SELF);
    const HWND button = form->button(2);
    const auto object = objectOf(button);
    ASSERT_NE(object, nullptr);
    const auto state = [&] {
        VARIANT value{};
        EXPECT_EQ(object->get_accState(self, &value), S_OK);
        return value.lVal;
    };
    EXPECT_EQ(state() & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE), 0);
    EnableWindow(hwnd(), FALSE);
    EXPECT_NE(state() & STATE_SYSTEM_UNAVAILABLE, 0) << "in a disabled window";
    EnableWindow(hwnd(), TRUE);
    EXPECT_EQ(state() & STATE_SYSTEM_UNAVAILABLE, 0);
    ShowWindow(button, SW_HIDE);
    EXPECT_NE(state() & STATE_SYSTEM_INVISIBLE, 0) << "hidden";
    ShowWindow(button, SW_SHOW);
    ASSERT_TRUE(form->writeColour(2, kLit));
    EXPECT_EQ(state() & ~STATE_SYSTEM_OFFSCREEN, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED);
}

// A caption of any length is the whole name.
TEST_F(Form1Test, ButtonObjectsNameIsTheWholeCaption) {
    const HWND button = form->button(7);
    const std::wstring caption(300, L'\u00e9');
    ASSERT_TRUE(SetWindowTextW(button, caption.c_str()));
    EXPECT_EQ(Accessible(button).name(), caption);
    ASSERT_TRUE(SetWindowTextW(button, kControls[7].text));
    EXPECT_EQ(Accessible(button).name(), kControls[7].text);
}

// Late binding is declined: through the system's object's IDispatch a
// client would be told of a push button.
TEST_F(Form1Test, ButtonObjectsDeclineLateBinding) {
    const auto object = objectOf(form->button(0));
    ASSERT_NE(object, nullptr);
    UINT count = 1;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0U);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(object->GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(info, nullptr);
    wchar_t roleName[] = L"accRole";
    LPOLESTR names[] = {roleName};
    DISPID id = 0;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_NOTIMPL);
    VARIANT child = childVariant(VT_I4, CHILDID_SELF);
    DISPPARAMS parameters{&child, nullptr, 1, 0};
    VARIANT role{};
    EXPECT_EQ(object->Invoke(DISPID_ACC_ROLE, IID_NULL, 0, DISPATCH_PROPERTYGET, &parameters, &role,
                             nullptr, nullptr),
              E_NOTIMPL);
    EXPECT_EQ(role.vt, VT_EMPTY);
}

// A thread whose COM cannot serve the objects (multithreaded already) gets
// none, and the window does not try again on later queries.
TEST(Form1ButtonObject, NoneWhereComCannotBeHadAndNoSecondTry) {
    std::thread([] {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        {
            Form1 form([](const segments::ControlFailure& failure) {
                ADD_FAILURE() << failure.describe();
            });
            ASSERT_NE(form.hwnd(), nullptr);
            EXPECT_EQ(objectOf(form.button(0)), nullptr);
            // Now an apartment would serve; the window has given up.
            CoUninitialize();
            ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
            EXPECT_EQ(objectOf(form.button(0)), nullptr);
            EXPECT_EQ(objectOf(form.button(5)), nullptr);
        }
        pump(nullptr);
        CoUninitialize();
    }).join();
}

// Checked, described and acted on by the same rule of what counts as lit
// as the press uses, after every colour write; a write that changes that
// state raises one state change for the button, once the state has
// changed (a hook called inside the event reads the new one), and one that
// does not, none. Every write of the value box's text raises a value
// change.
TEST_F(Form1Test, ButtonObjectsFollowEveryColourWriteWithOneStateChange) {
    HeardEvents events;
    ASSERT_TRUE(events.hooked());
    const VARIANT self = childVariant(VT_I4, CHILDID_SELF);
    struct Write {
        Colour colour;
        bool lit;
        int changes;
    };
    const Write writes[] = {{kLit, true, 1},        {kLit, true, 0},    {0xFF00FF00U, true, 0},
                            {kUnlit, false, 1},     {kUnlit, false, 0}, {0U, true, 1},
                            {0x0100C000U, true, 0}, {kUnlit, false, 1}};
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        const auto object = objectOf(form->button(row));
        ASSERT_NE(object, nullptr);
        for (const Write& write : writes) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << write.colour << " on " << kControls[row].name);
            ASSERT_TRUE(form->writeColour(row, write.colour));
            EXPECT_EQ(events.count(EVENT_OBJECT_STATECHANGE, form->button(row)), write.changes);
            if (write.changes > 0) {
                EXPECT_EQ((events.lastState() & STATE_SYSTEM_CHECKED) != 0, write.lit)
                    << "read as the event was handled";
            }
            VARIANT state{};
            ASSERT_EQ(object->get_accState(self, &state), S_OK);
            EXPECT_EQ((state.lVal & STATE_SYSTEM_CHECKED) != 0, write.lit);
            EXPECT_EQ(Accessible(form->button(row)).description(),
                      utf16(write.lit ? texts::kLitDescription : texts::kUnlitDescription));
            EXPECT_EQ(Accessible(form->button(row)).get(&IAccessible::get_accDefaultAction),
                      utf16(write.lit ? texts::kUncheckAction : texts::kCheckAction));
        }
    }
    for (const char* text : {"1", "1", "255", ""}) {
        ASSERT_TRUE(form->writeText(text));
        EXPECT_GE(events.count(EVENT_OBJECT_VALUECHANGE, form->text1()), 1) << text;
    }
    for (HWND button : {form->button(0), form->button(7)}) {
        EXPECT_EQ(events.count(EVENT_OBJECT_STATECHANGE, button), 0);
    }
}

// The default action presses the button as a click does, once the call
// has returned; while the window is disabled, as it is under the program's
// message box, it presses nothing, as a click would not.
TEST_F(Form1Test, ButtonObjectsDefaultActionPressesTheButton) {
    const VARIANT self = childVariant(VT_I4, CHILDID_SELF);
    EnableWindow(hwnd(), FALSE);
    EXPECT_EQ(objectOf(form->button(0))->accDoDefaultAction(self), E_FAIL);
    pump(hwnd());
    EnableWindow(hwnd(), TRUE);
    EXPECT_EQ(windowText(form->text1()), L"");
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        SCOPED_TRACE(kControls[row].name);
        const auto object = objectOf(form->button(row));
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->accDoDefaultAction(self), S_OK);
        EXPECT_TRUE(pumpUntil(hwnd(), [this, row] {
            return windowText(form->text1()) == std::to_wstring(1 << row);
        })) << narrow(windowText(form->text1()));
        EXPECT_EQ(centrePixel(row), kLitPixel);
        ASSERT_EQ(object->accDoDefaultAction(self), S_OK);
        EXPECT_TRUE(pumpUntil(hwnd(), [this] { return windowText(form->text1()) == L"0"; }));
        EXPECT_EQ(centrePixel(row), kUnlitPixel);
    }
}

// UI Automation's root object (uiautomationcore.h's UiaRootObjectId).
constexpr LONG kUiaRootObjectId = -25;

// Only the button's client object is the program's own; every other
// object, UI Automation's root too, is left to the button. Asked again,
// the window hands out the same object.
TEST_F(Form1Test, ButtonObjectIsOnlyTheClientAndOneObjectPerButton) {
    const HWND button = form->button(3);
    for (const LONG id :
         {static_cast<LONG>(OBJID_WINDOW), kUiaRootObjectId, static_cast<LONG>(OBJID_CARET), 1L}) {
        EXPECT_EQ(
            SendMessageW(button, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(id))), 0)
            << id;
    }
    const auto first = objectOf(button);
    const auto again = objectOf(button);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    Microsoft::WRL::ComPtr<IUnknown> a;
    Microsoft::WRL::ComPtr<IUnknown> b;
    first.As(&a);
    again.As(&b);
    EXPECT_EQ(a.Get(), b.Get());
    // Sign-extended, as a 32-bit sender's, it is the same object.
    const LRESULT answer = SendMessageW(button, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    Microsoft::WRL::ComPtr<IUnknown> c;
    ASSERT_GT(answer, 0);
    ObjectFromLresult(answer, IID_IUnknown, 0, reinterpret_cast<void**>(c.GetAddressOf()));
    EXPECT_EQ(a.Get(), c.Get());
    Microsoft::WRL::ComPtr<IOleWindow> window;
    ASSERT_EQ(first.As(&window), S_OK);
    HWND found = nullptr;
    EXPECT_EQ(window->GetWindow(&found), S_OK);
    EXPECT_EQ(found, button);
}

// An object's references, read without changing them.
ULONG referencesOf(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// The window keeps one reference to each object, whoever asks how often,
// and lets go of it when the window goes; the object is disconnected then:
// a client still holding it is answered RPC_E_DISCONNECTED.
TEST(Form1ButtonObject, IsKeptOnceAndDisconnectedWhenTheWindowGoes) {
    std::array<Microsoft::WRL::ComPtr<IAccessible>, kSegmentCount> objects;
    std::array<ULONG, kSegmentCount> held{};
    {
        Form1 form(
            [](const segments::ControlFailure& failure) { ADD_FAILURE() << failure.describe(); });
        ASSERT_NE(form.hwnd(), nullptr);
        for (std::size_t row = 0; row < kSegmentCount; ++row) {
            objects[row] = objectOf(form.button(row));
            ASSERT_NE(objects[row], nullptr);
            held[row] = referencesOf(objects[row].Get());
            for (int i = 0; i < 3; ++i) {
                EXPECT_NE(objectOf(form.button(row)), nullptr);
            }
            EXPECT_EQ(referencesOf(objects[row].Get()), held[row]) << row;
        }
    }
    pump(nullptr);
    const VARIANT self = childVariant(VT_I4, CHILDID_SELF);
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        IAccessible* object = objects[row].Get();
        EXPECT_EQ(referencesOf(object), held[row] - 1) << row;
        EXPECT_EQ(answersFor(object, self), std::vector<HRESULT>(6, RPC_E_DISCONNECTED));
        Microsoft::WRL::ComPtr<IDispatch> parent;
        EXPECT_EQ(object->get_accParent(parent.GetAddressOf()), RPC_E_DISCONNECTED);
        LONG x = 0;
        EXPECT_EQ(object->accLocation(&x, &x, &x, &x, self), RPC_E_DISCONNECTED);
        Microsoft::WRL::ComPtr<IOleWindow> window;
        ASSERT_EQ(objects[row].As(&window), S_OK);
        HWND found = nullptr;
        EXPECT_EQ(window->GetWindow(&found), RPC_E_DISCONNECTED);
    }
}

} // namespace
