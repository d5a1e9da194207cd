#pragma once

// The figures a benchmark hands on to bench/run-all, beside what it
// prints: when SZEGMENS_BENCH_RECORD names a file, each figure is
// appended to it as one line "NAME VALUE", NAME without spaces
// (qt.startup.szegmens.frame_ms, say). bench/run-all --write builds
// docs/benchmarks.md from those lines. Unset, nothing is written.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace benchrecord {

// NAME made of letters, digits and '_' only: every other run of
// characters becomes one '_', and it is lowercased ("bare Qt + label" is
// "bare_qt_label").
inline std::string slug(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!out.empty() && out.back() != '_') {
            out += '_';
        }
    }
    while (!out.empty() && out.back() == '_') {
        out.pop_back();
    }
    return out;
}

inline void record(const std::string& name, double value) {
    const char* path = std::getenv("SZEGMENS_BENCH_RECORD");
    if (path == nullptr || *path == '\0') {
        return;
    }
    std::FILE* file = std::fopen(path, "a");
    if (file == nullptr || std::fprintf(file, "%s %.10g\n", name.c_str(), value) < 0 ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "bench: cannot write the figures to %s\n", path);
        std::exit(1);
    }
}

} // namespace benchrecord
