// The program as a process: an argument refused with status 2 before any
// window opens, on the console or in a message box; started by its own
// unquoted path with spaces, and with quotes or a newline glued to it (its
// window opens) or a word after them (refused); and what it loads at start
// (its import table and modules) and once an accessibility client asks.
// Each in a child process, ended on every path.
#include "childrun.h"
#include "form1.h"
#include "form1test.h"
#include "processwindows.h"

#include <windows.h>

#include <oleacc.h>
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

// The DLLs the import table of the program at `path` names, in lower case:
// those the system loads with it, before its first instruction. Empty if
// the file cannot be read as a 64-bit program.
std::vector<std::wstring> importsOf(const std::wstring& path) {
    std::vector<std::wstring> names;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return names;
    }
    std::vector<char> image(GetFileSize(file, nullptr));
    DWORD got = 0;
    const bool read =
        ReadFile(file, image.data(), static_cast<DWORD>(image.size()), &got, nullptr) != FALSE &&
        got == image.size();
    CloseHandle(file);
    if (!read || image.size() < sizeof(IMAGE_DOS_HEADER)) {
        return names;
    }
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    const auto ntAt = static_cast<std::size_t>(dos->e_lfanew);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || ntAt + sizeof(IMAGE_NT_HEADERS64) > image.size()) {
        return names;
    }
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(image.data() + ntAt);
    if (nt->Signature != IMAGE_NT_SIGNATURE ||
        nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
        return names;
    }
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
    // Where in the file an address of the loaded image lies; 0 if nowhere.
    auto offset = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& section = sections[i];
            if (rva >= section.VirtualAddress &&
                rva < section.VirtualAddress + section.SizeOfRawData) {
                return rva - section.VirtualAddress + section.PointerToRawData;
            }
        }
        return 0;
    };
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (std::size_t at = offset(imports.VirtualAddress);
         at != 0 && at + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= image.size();
         at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image.data() + at);
        const std::size_t name = offset(entry->Name);
        if (entry->Name == 0 || name == 0) {
            break;
        }
        std::wstring lower;
        for (std::size_t c = name; c < image.size() && image[c] != '\0'; ++c) {
            lower += static_cast<wchar_t>(std::towlower(static_cast<unsigned char>(image[c])));
        }
        names.push_back(lower);
    }
    return names;
}

// COM and the accessibility libraries stay out of the program until an
// accessibility client asks one of its buttons for its object, which then
// reaches the client. Under Wine the X11 driver loads ole32 itself, and
// the program's objects reach a client even if it never set COM up, so
// ole32's part cannot be seen at run time: it is the import table's, where
// a program linked to set COM up at start names it. Among the modules
// loaded, oleacc and oleaut32 carry the test.
TEST(Program, LoadsComOnlyWhenAnAccessibilityClientAsks) {
    const std::vector<std::wstring> imports = importsOf(programPath());
    ASSERT_TRUE(holds(imports, L"kernel32.dll")) << "the import table was not read";
    for (const wchar_t* later : {L"ole32.dll", L"oleaut32.dll", L"oleacc.dll"}) {
        EXPECT_FALSE(holds(imports, later)) << narrow(later) << " is loaded with the program";
    }

    std::vector<std::wstring> before;
    std::vector<std::wstring> after;
    std::wstring name = L"<not asked>";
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
        IAccessible* object = nullptr;
        if (answer != 0 &&
            SUCCEEDED(ObjectFromLresult(static_cast<LRESULT>(answer), __uuidof(IAccessible), 0,
                                        reinterpret_cast<void**>(&object)))) {
            VARIANT self{};
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            BSTR text = nullptr;
            name = object->get_accName(self, &text) == S_OK && text != nullptr
                       ? std::wstring(text, SysStringLen(text))
                       : L"<no name>";
            SysFreeString(text);
            object->Release();
        }
        PostMessageW(form, WM_CLOSE, 0, 0);
        return true;
    });
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(holds(before, L"user32.dll"));
    EXPECT_FALSE(holds(before, L"oleacc.dll"));
    EXPECT_FALSE(holds(before, L"oleaut32.dll"));
    EXPECT_FALSE(holds(before, L"shell32.dll"));
    EXPECT_TRUE(holds(after, L"oleacc.dll"));
    EXPECT_EQ(name, L"a") << "Command1's object did not reach the client";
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
