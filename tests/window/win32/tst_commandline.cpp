// The program's check of its command line, on the lines Windows hands a
// program: the name as the shell, a console or CreateProcess writes it,
// and what follows.
#include "commandline.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct CommandLine {
    const wchar_t* line;
    bool argument;
};

// A line as a C++ literal, as the tables below write their lines.
std::string shown(const wchar_t* line) {
    std::string text = "L\"";
    for (const wchar_t* p = line; *p != L'\0'; ++p) {
        if (*p == L'\t') {
            text += "\\t";
        } else if (*p == L'\n') {
            text += "\\n";
        } else if (*p == L'\r') {
            text += "\\r";
        } else if (*p == L'"' || *p == L'\\') {
            text += '\\';
            text += static_cast<char>(*p);
        } else if (*p >= 0x20 && *p < 0x7f) {
            text += static_cast<char>(*p);
        } else {
            char code[8];
            std::snprintf(code, sizeof(code), "\\u%04x", static_cast<unsigned>(*p));
            text += code;
        }
    }
    return text + "\"";
}

TEST(CommandLineCheck, FindsAnArgumentOnlyAfterTheProgramsName) {
    const CommandLine lines[] = {
        // The name alone, however it is written.
        {L"szegmens.exe", false},
        {L"C:\\szegmens\\szegmens.exe", false},
        {L"\"C:\\Program Files\\szegmens\\szegmens.exe\"", false},
        {L"\"C:\\Program Files\\szegmens\\szegmens.exe\"   ", false},
        {L"szegmens.exe \t ", false},
        {L"\"C:\\a b\\szegmens.exe", false}, // never closed: all of it is the name
        {L"", false},
        // Anything after it.
        {L"szegmens.exe x", true},
        {L"\"C:\\Program Files\\szegmens\\szegmens.exe\" x", true},
        {L"\"C:\\Program Files\\szegmens\\szegmens.exe\" \"\"", true},
        {L"szegmens.exe \"\"", true},
        {L"szegmens.exe\tx", true},
        {L"\"C:\\Program Files\\szegmens\\szegmens.exe\"\t\t-stylesheet", true},
        {L"\"C:\\a b\\szegmens.exe\"x", true},
    };
    // The program's own path changes none of these: none begins with it
    // unquoted.
    for (const wchar_t* module : {L"", L"C:\\Program Files\\szegmens\\szegmens.exe"}) {
        for (const CommandLine& c : lines) {
            EXPECT_EQ(hasArguments(c.line, module), c.argument)
                << shown(c.line) << " from " << shown(module);
        }
    }
    EXPECT_FALSE(hasArguments(nullptr));
}

// A line that begins with the program's own full path, unquoted, as
// CreateProcessW leaves it when it is given no command line of its own:
// that whole path is the name, in whichever case it is written.
TEST(CommandLineCheck, TakesTheProgramsOwnUnquotedPathWholeAsItsName) {
    const std::wstring programFiles = L"C:\\Program Files\\szegmens\\szegmens.exe";
    const std::wstring noSpaces = L"C:\\szegmens\\szegmens.exe";
    const std::wstring newFolder = L"C:\\\u00daj mappa \u0151 \u0171 \u4e2d\\szegmens.exe";
    // More than MAX_PATH characters, in the form that allows it.
    std::wstring deep = L"\\\\?\\C:";
    while (deep.size() <= 300) {
        deep += L"\\al mappa \u0151";
    }
    deep += L"\\szegmens.exe";
    struct Row {
        std::wstring module;
        std::wstring line;
        bool argument;
    };
    const Row rows[] = {
        {programFiles, programFiles, false},
        {programFiles, programFiles + L" ", false},
        {programFiles, programFiles + L" \t ", false},
        {programFiles, programFiles + L" x", true},
        {programFiles, programFiles + L"\t\"\"", true},
        {programFiles, programFiles + L"x", true}, // the path runs on into a word
        {programFiles, L"\"" + programFiles + L"\"", false},
        {programFiles, L"\"" + programFiles + L"\" ", false},
        {programFiles, L"\"" + programFiles + L"\" x", true},
        // Another case: as one path to Windows.
        {programFiles, L"c:\\PROGRAM FILES\\Szegmens\\SZEGMENS.EXE", false},
        {programFiles, L"c:\\PROGRAM FILES\\Szegmens\\SZEGMENS.EXE x", true},
        {newFolder, L"C:\\\u00faJ MAPPA \u0150 \u0170 \u4e2d\\SZEGMENS.exe", false},
        {newFolder, newFolder + L" -x", true},
        // Other paths that share its first words: read as before.
        {programFiles, L"C:\\Program", false},
        {programFiles, L"C:\\Program Files\\other.exe", true},
        {programFiles, L"C:\\Program Files\\szegmens", true},
        {programFiles, L"szegmens.exe", false},
        {programFiles, L"szegmens.exe x", true},
        {programFiles, L"", false},
        // The path not to be had: read as before.
        {L"", programFiles, true},
        {deep, deep, false},
        {deep, deep + L" x", true},
        {deep, L"\"" + deep + L"\"", false},
        // Cut to MAX_PATH, the path is not the name.
        {deep.substr(0, MAX_PATH - 1), deep, true},
        // Glued to more characters, the path is read as any other unquoted
        // name: to the first blank, quotes and all.
        {noSpaces, noSpaces + L"\"", false},
        {noSpaces, noSpaces + L"\"\"", false},
        {noSpaces, noSpaces + L"\"\" ", false},
        {noSpaces, noSpaces + L"\nx", false},
        {noSpaces, noSpaces + L"\"\" x", true},
        {noSpaces, noSpaces + L"\" x\"", true},
        {programFiles, programFiles + L"\"", true}, // "C:\Program", then a word
        {programFiles, programFiles + L"\nx", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(hasArguments(row.line.c_str(), row.module), row.argument)
            << shown(row.line.c_str()) << " from " << shown(row.module.c_str());
    }
}

// The path the program asks the system for: whole, as its process was
// started.
TEST(CommandLineCheck, ModulePathIsTheWholePathOfTheProgram) {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    ASSERT_GT(length, 0U);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    EXPECT_EQ(modulePath(), std::wstring(buffer, length));
}

} // namespace
