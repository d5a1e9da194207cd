// Writes the page, made from the layout and segment tables, to the file
// named first; the scripts it loads follow (by default the program's).
//
//   makepage OUTPUT [SCRIPT...]
#include "page.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: makepage OUTPUT [SCRIPT...]\n", stderr);
        return 2;
    }
    std::vector<std::string> scripts(argv + 2, argv + argc);
    if (scripts.empty()) {
        scripts.emplace_back(Page::kScript);
    }
    const std::string page = Page::html(scripts);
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
