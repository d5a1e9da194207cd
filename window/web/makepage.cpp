// Writes the page, made from the layout and segment tables, to the file
// named first, with the icon read from the SVG file named second and the
// script to write into its head from the file named third (its comment
// lines left out); the scripts it loads follow (by default the program's).
//
//   makepage OUTPUT ICON.svg EARLY.js [SCRIPT...]
#include "page.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// SHA-256 in base64 (44 characters and a terminating zero into `out`), by
// node's crypto module, which makepage runs under.
// clang-format off
EM_JS(void, sha256Base64, (const char* data, std::size_t size, char* out), {
    const digest = require('crypto').createHash('sha256')
                       .update(HEAPU8.subarray(data, data + size)).digest('base64');
    stringToUTF8(digest, out, 45);
});
// clang-format on

std::string digest(std::string_view text) {
    char out[45] = {};
    sha256Base64(text.data(), text.size(), out);
    return out;
}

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

// The script without its lines that hold only a comment, which the page
// need not carry.
std::string withoutCommentLines(std::string_view script) {
    std::string kept;
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        const std::string_view line =
            script.substr(0, end == std::string_view::npos ? script.size() : end + 1);
        script.remove_prefix(line.size());
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line.substr(start, 2) != "//") {
            kept.append(line);
        }
    }
    return kept;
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
    const std::string page = Page::html(icon, withoutCommentLines(early), digest, scripts);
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
