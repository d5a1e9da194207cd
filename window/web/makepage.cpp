// Writes the page, made from the layout and segment tables, to the file
// named first, with the icon read from the SVG file named second and the
// script to write into its head from the file named third; the scripts it
// loads follow (by default the program's).
//
//   makepage OUTPUT ICON.svg EARLY.js [SCRIPT...]
#include "page.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

bool readFile(const char* name, std::string& text) {
    std::FILE* in = std::fopen(name, "rb");
    if (in == nullptr) {
        return false;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        text.append(buffer, got);
    }
    const bool ok = std::ferror(in) == 0;
    std::fclose(in);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: makepage OUTPUT ICON.svg EARLY.js [SCRIPT...]\n", stderr);
        return 2;
    }
    std::string icon;
    std::string early;
    for (const auto& [name, text] : {std::pair{argv[2], &icon}, std::pair{argv[3], &early}}) {
        if (!readFile(name, *text)) {
            std::perror(name);
            return 1;
        }
    }
    std::vector<std::string> scripts(argv + 4, argv + argc);
    if (scripts.empty()) {
        scripts.emplace_back(Page::kScript);
    }
    const std::string page = Page::html(icon, early, scripts);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
