// The program's check of its command line, on the lines Windows hands a
// program: the name as the shell, a console or CreateProcess writes it,
// and what follows; on a table of lines, and on 6,000 generated from a
// fixed seed (the program's path in other cases, whole, quoted, left open,
// cut short or glued to quotes, backslashes, blanks, tabs and newlines),
// each judged by CommandLineToArgvW in this process. A line that fails is
// printed as the tables write their lines.
#include "commandline.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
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

// Whether the system reads an argument after the program's name in
// `line`: CommandLineToArgvW, which reads a command line as the C runtime
// does.
bool systemReadsAnArgument(const std::wstring& line) {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(line.c_str(), &count);
    EXPECT_NE(words, nullptr) << shown(line.c_str());
    LocalFree(words);
    return count > 1;
}

// A letter in the other case, or as it is, by the system's tables.
wchar_t otherCase(wchar_t c, bool upper) {
    if (upper) {
        CharUpperBuffW(&c, 1);
    } else {
        CharLowerBuffW(&c, 1);
    }
    return c;
}

// Generated lines, judged by the system. A line that begins with the
// program's own full path, unquoted, and ends there or goes on after a
// blank, has an argument when the system reads one in that path quoted
// and the rest; any other line when the system reads one in the line as it
// is. The lines are glued from the pieces the two rules turn on: the path
// in other cases, whole, quoted, left open or cut short, quotes, doubled
// quotes, backslashes before quotes, blanks, tabs and newlines. The seed is
// fixed: every run makes the same lines, and a failing one is printed as
// the tables above write their lines.
TEST(CommandLineCheck, AgreesWithTheSystemOnGeneratedLines) {
    constexpr std::uint32_t kSeed = 25;
    constexpr int kLines = 6000;
    struct Module {
        std::wstring path;
        bool known; // false: the program could not have its own path
    };
    const Module modules[] = {
        {L"C:\\szegmens\\szegmens.exe", true},
        {L"C:\\Program Files\\szegmens\\szegmens.exe", true},
        {L"C:\\\u00daj mappa \u0151 \u4e2d\\szegmens.exe", true},
        {L"C:\\szegmens\\szegmens.exe", false},
        {L"C:\\Program Files\\szegmens\\szegmens.exe", false},
    };
    const wchar_t* const pieces[] = {
        L"\"",  L"\"\"", L"\"\"\"", L"\\", L"\\\\", L"\\\"", L"\\\\\"", L"\\\\\\\"", L" ",
        L"   ", L"\t",   L" \t",    L"\n", L"\r\n", L"x",    L"a b",    L"\"x y\"",  L"-x",
    };
    std::mt19937 random(kSeed);
    const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const auto isBlank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    int failures = 0;
    int named = 0; // lines whose name is the program's own path
    int glued = 0; // lines that begin with it, glued to more characters
    for (int i = 0; i < kLines; ++i) {
        const Module& module = modules[below(std::size(modules))];
        std::wstring path = module.path;
        for (wchar_t& c : path) {
            const std::size_t letterCase = below(3);
            if (letterCase < 2) {
                c = otherCase(c, letterCase == 0);
            }
        }
        std::wstring line;
        switch (below(7)) {
        case 0:
        case 1:
        case 2:
            line = path;
            break;
        case 3:
            line = L"\"" + path + L"\"";
            break;
        case 4:
            line = L"\"" + path;
            break;
        case 5:
            line = path.substr(0, 1 + below(path.size() - 1));
            break;
        default:
            line = below(2) == 0 ? L"szegmens.exe" : L"";
            break;
        }
        for (std::size_t n = below(7); n > 0; --n) {
            line += below(10) == 0 ? path : std::wstring(pieces[below(std::size(pieces))]);
        }
        // No piece holds the end of a path: only a line made to begin with
        // the whole path begins with it.
        const bool own = module.known && line.compare(0, path.size(), path) == 0;
        const std::wstring rest = own ? line.substr(path.size()) : std::wstring();
        const bool isName = own && (rest.empty() || isBlank(rest.front()));
        named += isName ? 1 : 0;
        glued += own && !isName ? 1 : 0;
        const bool system = systemReadsAnArgument(isName ? L"\"" + path + L"\"" + rest : line);
        const bool program =
            hasArguments(line.c_str(), module.known ? module.path : std::wstring());
        if (program != system) {
            ++failures;
            if (failures <= 20) {
                ADD_FAILURE() << "line " << i << " of seed " << kSeed << ", " << shown(line.c_str())
                              << ", the program's path "
                              << (module.known ? shown(module.path.c_str()) : "not to be had")
                              << ": the program reads " << (program ? "an argument" : "none")
                              << ", the system " << (system ? "an argument" : "none");
            }
        }
    }
    EXPECT_EQ(failures, 0) << "of " << kLines << " lines";
    // The lines hold both of the program's own readings of its path.
    EXPECT_GT(named, kLines / 20);
    EXPECT_GT(glued, kLines / 20);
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
