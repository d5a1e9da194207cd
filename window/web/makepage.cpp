// Writes the page, made from the layout and segment tables, to the file
// named first, with the icon read from the SVG file named second; the
// scripts it loads follow (by default the program's).
//
//   makepage OUTPUT ICON.svg [SCRIPT...]
#include "page.h"

#include <cstdio>
#include <string>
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
    if (argc < 3) {
        std::fputs("usage: makepage OUTPUT ICON.svg [SCRIPT...]\n", stderr);
        return 2;
    }
    std::string icon;
    if (!readFile(argv[2], icon)) {
        std::perror(argv[2]);
        return 1;
    }
    std::vector<std::string> scripts(argv + 3, argv + argc);
    if (scripts.empty()) {
        scripts.emplace_back(Page::kScript);
    }
    const std::string page = Page::html(icon, scripts);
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
