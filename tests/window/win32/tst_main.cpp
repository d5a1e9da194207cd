// The program as a process: an argument refused with status 2 before any
// window opens, on the console or in a message box; started by its own
// unquoted path with spaces, and with characters glued to it; and what it
// loads before and after an accessibility client asks.
#include "childrun.h"
#include "form1.h"
#include "form1test.h"
#include "processwindows.h"

#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <string>
#include <vector>

namespace {

TEST(Program, RefusesAnyArgumentWithStatus2BeforeAWindowOpens) {
    for (const wchar_t* arguments : {L"x", L"\"\"", L"-stylesheet Z:\\etc\\passwd"}) {
        SCOPED_TRACE(narrow(arguments));
        const Ended program = run(L"\"" + programPath() + L"\" " + arguments);
        EXPECT_EQ(program.status, 2U);
        EXPECT_EQ(program.err, "szegmens: takes no arguments\n");
        EXPECT_EQ(program.out, "");
    }
}

// A copy of the program in a folder of its own, gone with its folder at
// the end: by default the folder's name has spaces, accents and a CJK
// character.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::wstring& name = L"\u00daj mappa \u0151 \u0171 \u4e2d ") {
        std::array<wchar_t, MAX_PATH> temp{};
        GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
        folder_ = temp.data() + name + std::to_wstring(GetCurrentProcessId());
        path_ = folder_ + L"\\szegmens.exe";
        made_ = CreateDirectoryW(folder_.c_str(), nullptr) != FALSE &&
                CopyFileW(programPath().c_str(), path_.c_str(), TRUE) != FALSE;
    }
    ~ProgramCopy() {
        DeleteFileW(path_.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    bool made() const { return made_; }
    const std::wstring& path() const { return path_; }

private:
    std::wstring folder_;
    std::wstring path_;
    bool made_ = false;
};

// Started by `commandLine`, the copy opens its window, and closed as a user
// closes it, ends with status 0 and nothing on standard error.
void expectOpensAndClosesWithStatus0(const ProgramCopy& copy, const std::wstring& commandLine) {
    ChildProcess program(commandLine, true, 0, copy.path());
    ASSERT_TRUE(program.started());
    const HWND form =
        waitForVisibleWindow(program.handle(), Form1::kClassName, ChildProcess::kDeadline);
    EXPECT_NE(form, nullptr) << "no window";
    if (form != nullptr) {
        PostMessageW(form, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(program.wait(), 0U);
    EXPECT_EQ(program.err(), "");
}

// Started as CreateProcessW starts a program it is given by name alone, or
// as a launcher that does not quote its path does: that path, unquoted, as
// the whole command line. The program opens its window; with an argument
// after the path it refuses, as ever.
TEST(Program, StartedByItsUnquotedPathWithSpacesOpensAndAnArgumentAfterItIsRefused) {
    const ProgramCopy copy;
    ASSERT_TRUE(copy.made()) << narrow(copy.path());
    ASSERT_NE(copy.path().find(L' '), std::wstring::npos);
    expectOpensAndClosesWithStatus0(copy, copy.path());
    {
        ChildProcess program(copy.path() + L" x", true, 0, copy.path());
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.wait(), 2U);
        EXPECT_EQ(program.err(), "szegmens: takes no arguments\n");
    }
}

// Started by its own unquoted path glued to more characters, the program
// reads the line as the system does: the name runs to the first blank,
// quotes and all. So where nothing but blanks follows, it opens its
// window; where a word does, it refuses.
TEST(Program, StartedByItsUnquotedPathGluedToMoreCharactersReadsTheLineAsTheSystemDoes) {
    const ProgramCopy copy(L"szegmens-");
    ASSERT_TRUE(copy.made()) << narrow(copy.path());
    ASSERT_EQ(copy.path().find(L' '), std::wstring::npos) << narrow(copy.path());
    for (const wchar_t* glued : {L"\"", L"\"\"", L"\"\" ", L"\nx"}) {
        SCOPED_TRACE(narrow(glued));
        expectOpensAndClosesWithStatus0(copy, copy.path() + glued);
    }
    for (const wchar_t* glued : {L"\"\" x", L"\" x\""}) {
        SCOPED_TRACE(narrow(glued));
        ChildProcess program(copy.path() + glued, true, 0, copy.path());
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.wait(), 2U);
        EXPECT_EQ(program.err(), "szegmens: takes no arguments\n");
    }
}

// The modules loaded in another process, by their names in lower case.
std::vector<std::wstring> modulesOf(HANDLE process) {
    std::array<HMODULE, 512> modules{};
    DWORD needed = 0;
    std::vector<std::wstring> names;
    if (!K32EnumProcessModules(process, modules.data(), sizeof(modules), &needed)) {
        return names;
    }
    for (std::size_t i = 0; i < needed / sizeof(HMODULE) && i < modules.size(); ++i) {
        std::array<wchar_t, MAX_PATH> name{};
        K32GetModuleBaseNameW(process, modules[i], name.data(), static_cast<DWORD>(name.size()));
        std::wstring lower = name.data();
        for (wchar_t& c : lower) {
            c = static_cast<wchar_t>(std::towlower(c));
        }
        names.push_back(lower);
    }
    return names;
}

bool holds(const std::vector<std::wstring>& names, const wchar_t* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// COM and oleacc stay out of the program until an accessibility client
// asks one of its buttons for its object. (Under Wine, ole32 itself comes in with the X11 driver.)
TEST(Program, LoadsComOnlyWhenAnAccessibilityClientAsks) {
    std::vector<std::wstring> before;
    std::vector<std::wstring> after;
    HWND form = nullptr;
    const Ended program = run(L"\"" + programPath() + L"\"", [&](HANDLE process) {
        form = waitForVisibleWindow(process, Form1::kClassName, ChildProcess::kDeadline);
        if (form == nullptr) {
            return false;
        }
        before = modulesOf(process);
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(GetWindow(form, GW_CHILD), WM_GETOBJECT, 0,
                            static_cast<LPARAM>(OBJID_CLIENT), SMTO_ABORTIFHUNG,
                            ChildProcess::kDeadline, &answer);
        after = modulesOf(process);
        PostMessageW(form, WM_CLOSE, 0, 0);
        return true;
    });
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(holds(before, L"user32.dll"));
    EXPECT_FALSE(holds(before, L"oleacc.dll"));
    EXPECT_FALSE(holds(before, L"oleaut32.dll"));
    EXPECT_FALSE(holds(before, L"shell32.dll"));
    EXPECT_TRUE(holds(after, L"ole32.dll"));
    EXPECT_TRUE(holds(after, L"oleacc.dll"));
    EXPECT_EQ(program.status, 0U);
}

// With no console to attach to and no standard error, the refusal is said
// in a message box; still no window of the program's own opens. The child
// is ended at once if the box does not come.
TEST(Program, RefusesAnArgumentInAMessageBoxWhenItHasNoConsole) {
    ChildProcess program(L"\"" + programPath() + L"\" x", false, DETACHED_PROCESS);
    ASSERT_TRUE(program.started());
    bool formSeen = false;
    const HWND box = waitForVisibleWindow(
        program.handle(), L"#32770", ChildProcess::kDeadline, [&formSeen](HWND window) {
            formSeen = formSeen || className(window) == Form1::kClassName;
        });
    ASSERT_NE(box, nullptr);
    std::wstring texts;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (className(child) == L"Static") {
            texts += windowText(child);
        }
    }
    EXPECT_EQ(texts, L"szegmens takes no arguments.");
    EXPECT_EQ(windowText(box), L"szegmens");
    EXPECT_FALSE(formSeen);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.wait(), 2U);
}

} // namespace
