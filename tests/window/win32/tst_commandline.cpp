// The program's check of its command line, on the lines Windows hands a
// program: the name as the shell, a console or CreateProcess writes it,
// and what follows.
#include "commandline.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CommandLine {
    const wchar_t* line;
    bool argument;
};

std::string shown(const wchar_t* line) {
    std::string text;
    for (const wchar_t* p = line; *p != L'\0'; ++p) {
        text += *p == L'\t' ? std::string("\\t") : std::string(1, static_cast<char>(*p));
    }
    return "[" + text + "]";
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
    for (const CommandLine& c : lines) {
        EXPECT_EQ(hasArguments(c.line), c.argument) << shown(c.line);
    }
}

} // namespace
