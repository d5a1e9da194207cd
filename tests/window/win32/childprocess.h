#pragma once

#include <windows.h>

#include <array>
#include <string>

// A process the test starts, ended on every path out of the test: when the
// owner goes, a child still running is terminated, so that a failing
// assertion never leaves it behind (to hold ctest until its time limit, or
// to stand in the way of the next test's window). Its standard output and
// error go to pipes of ours if asked; the rest it inherits.
class ChildProcess {
public:
    // How long a test waits for what it expects of a child.
    static constexpr DWORD kDeadline = 10000; // ms
    static constexpr int kStartAttempts = 3;
    static constexpr DWORD kStartPause = 200; // ms between two tries

    // `application`, when given, is CreateProcessW's lpApplicationName: the
    // program, which the command line then need not name.
    explicit ChildProcess(std::wstring commandLine, bool capture = true, DWORD flags = 0,
                          const std::wstring& application = {}) {
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        HANDLE outWrite = nullptr;
        HANDLE errWrite = nullptr;
        if (capture) {
            CreatePipe(&out_, &outWrite, &inherit, 0);
            CreatePipe(&err_, &errWrite, &inherit, 0);
            SetHandleInformation(out_, HANDLE_FLAG_INHERIT, 0);
            SetHandleInformation(err_, HANDLE_FLAG_INHERIT, 0);
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
            startup.hStdOutput = outWrite;
            startup.hStdError = errWrite;
        }
        // Under Wine a start just after a new session's has been seen to
        // fail at once, now and then, with the machine loaded: the start is
        // tried again, and the last error is kept for the test to show.
        for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
            if (CreateProcessW(application.empty() ? nullptr : application.c_str(),
                               commandLine.data(), nullptr, nullptr, capture, flags, nullptr,
                               nullptr, &startup, &process_)) {
                startError_ = 0;
                break;
            }
            startError_ = GetLastError();
            process_ = {};
            Sleep(kStartPause);
        }
        if (capture) {
            CloseHandle(outWrite);
            CloseHandle(errWrite);
        }
    }
    ~ChildProcess() {
        if (process_.hProcess != nullptr) {
            if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
                TerminateProcess(process_.hProcess, 0xDEAD);
                WaitForSingleObject(process_.hProcess, kDeadline);
            }
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        for (HANDLE pipe : {out_, err_}) {
            if (pipe != nullptr) {
                CloseHandle(pipe);
            }
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return process_.hProcess != nullptr; }
    // Why the child could not be started: GetLastError() of its last try.
    DWORD startError() const { return startError_; }
    HANDLE handle() const { return process_.hProcess; }
    DWORD id() const { return process_.dwProcessId; }

    // Waits at most `deadline` ms for the child to end, and ends it if it
    // has not: its status, or 0xDEAD.
    DWORD wait(DWORD deadline = kDeadline) {
        DWORD status = 0xDEAD;
        if (!started()) {
            return status;
        }
        if (WaitForSingleObject(process_.hProcess, deadline) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process_.hProcess, &status);
        } else {
            TerminateProcess(process_.hProcess, 0xDEAD);
            WaitForSingleObject(process_.hProcess, kDeadline);
        }
        return status;
    }

    // All the child wrote, once it has ended: it writes little enough that
    // neither pipe fills before.
    std::string out() { return readAll(out_); }
    std::string err() { return readAll(err_); }

private:
    static std::string readAll(HANDLE pipe) {
        std::string text;
        std::array<char, 4096> buffer{};
        DWORD got = 0;
        while (pipe != nullptr &&
               ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
               got > 0) {
            text.append(buffer.data(), got);
        }
        return text;
    }

    PROCESS_INFORMATION process_{};
    DWORD startError_ = 0;
    HANDLE out_ = nullptr;
    HANDLE err_ = nullptr;
};

// The program the tests start (SZEGMENS_EXE, its path in the build) as
// Windows sees it: a Unix path is on drive Z:.
inline std::wstring programPath() {
    std::wstring path;
    for (const char* c = SZEGMENS_EXE; *c != '\0'; ++c) {
        path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    }
    return path.front() == L'\\' ? L"Z:" + path : path;
}
