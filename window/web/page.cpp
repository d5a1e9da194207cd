#include "page.h"

#include "colour.h"
#include "csscolour.h"
#include "layout.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>

namespace {

std::string px(int pixels) {
    return std::to_string(pixels) + "px";
}

// One rule placing the element `id` in the box, in pixels from Form1's
// top-left corner.
std::string placed(std::string_view id, const layout::Box& box) {
    std::string rule = "#";
    rule.append(id).append("{left:").append(px(box.left)).append(";top:").append(px(box.top));
    rule.append(";width:").append(px(box.width)).append(";height:").append(px(box.height));
    return rule + "}\n";
}

// A segment's band: the pen's width across the line, centred on it, and
// exactly as long as the line, with flat ends.
layout::Box band(const layout::Segment& line) {
    const int half = layout::kLinePenWidth / 2;
    const int left = std::min(line.x1, line.x2);
    const int top = std::min(line.y1, line.y2);
    if (line.y1 == line.y2) {
        return {left, top - half, std::abs(line.x2 - line.x1), layout::kLinePenWidth};
    }
    return {left - half, top, layout::kLinePenWidth, std::abs(line.y2 - line.y1)};
}

void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

std::string Page::colourDatasetKey(segments::ColourProperty property) {
    std::string key(segments::propertyName(property));
    key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    return key;
}

std::string Page::colourAttribute(segments::ColourProperty property) {
    std::string name = "data-";
    for (const char c : segments::propertyName(property)) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            if (name.size() > 5) {
                name += '-';
            }
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            name += c;
        }
    }
    return name;
}

std::string Page::styleSheet() {
    const layout::Box client = layout::toPixels(layout::kClient);
    std::string css;
    css += "html{color-scheme:light;color:#000;background:#fff}\n";
    css += "body{margin:0;padding:8px;font-family:sans-serif}\n";
    css += "h1{margin:0 0 8px;font-size:16px}\n";
    // The form stands on the system's face colour for windows and buttons.
    css += "#Form1{position:relative;width:" + px(client.width) + ";height:" + px(client.height) +
           ";font-size:" + std::to_string(texts::kDialogPointSize) + "pt;background:ButtonFace}\n";
    css += "#Form1>*{position:absolute;box-sizing:border-box;margin:0}\n";
    css += "#Form1>button,#Form1>input{font:inherit}\n";
    css += "#Form1>input{padding:0 2px}\n";
    css += "#Form1>label{white-space:nowrap}\n";
    // The digit: unlit until a write paints it.
    for (std::size_t row = 0; row < layout::kLines.size(); ++row) {
        css += placed(segments::kSegmentTable[row].element,
                      band(layout::toPixels(layout::kLines[row])));
    }
    const segments::SegmentRow& point = segments::kSegmentTable[layout::kLines.size()];
    css += placed(point.element, layout::toPixels(layout::kShape1));
    css += "#";
    css.append(point.element).append("{border:1px solid;border-radius:50%}\n");
    // The digit's colours are what the program shows: a contrast theme's
    // forced colours leave them be. The point's outline still takes the
    // forced text colour, which it inherits from the form.
    for (const segments::SegmentRow& row : segments::kSegmentTable) {
        css += "#";
        css.append(row.element).append("{background-color:");
        css += toCssColour(segments::kUnlit) + ";forced-color-adjust:none}\n";
    }
    for (std::size_t row = 0; row < segments::kSegmentCount; ++row) {
        css += placed(segments::kSegmentTable[row].button, layout::toPixels(layout::kButtons[row]));
    }
    css += placed("Text1", layout::toPixels(layout::kText1));
    css += placed("Label1", layout::toPixels(layout::kLabel1));
    // Read out by a screen reader, and drawn nowhere.
    css += ".heard{position:absolute;width:1px;height:1px;overflow:hidden;"
           "clip-path:inset(50%);white-space:nowrap}\n";
    return css;
}

std::string Page::svgDataUrl(std::string_view svg) {
    // From the <svg> element on, comments left out, white space runs made
    // one space; the characters a URL cannot hold as they are, escaped.
    const std::size_t start = svg.find("<svg");
    svg.remove_prefix(start == std::string_view::npos ? svg.size() : start);
    std::string url = "data:image/svg+xml,";
    constexpr char kHex[] = "0123456789ABCDEF";
    bool space = false;
    for (std::size_t i = 0; i < svg.size(); ++i) {
        if (svg.substr(i, 4) == "<!--") {
            const std::size_t end = svg.find("-->", i);
            i = end == std::string_view::npos ? svg.size() : end + 2;
            continue;
        }
        const auto c = static_cast<unsigned char>(svg[i]);
        if (std::isspace(c)) {
            space = true;
            continue;
        }
        if (space) {
            url += "%20";
            space = false;
        }
        if (std::isalnum(c) ||
            std::string_view("-._~/:=,;'()").find(static_cast<char>(c)) != std::string_view::npos) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xFU];
        }
    }
    return url;
}

std::string Page::html(std::string_view iconSvg, std::string_view earlyScript, const Digest& digest,
                       const std::vector<std::string>& scripts) {
    const std::string css = styleSheet();
    std::string page = "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "script-src 'self' 'wasm-unsafe-eval' 'sha256-" +
            digest(earlyScript) + "'; img-src data:; style-src 'sha256-" + digest(css) +
            "'; base-uri 'none'; form-action 'none'\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<link rel=\"icon\" type=\"image/svg+xml\" href=\"";
    appendEscaped(page, svgDataUrl(iconSvg));
    page += "\">\n<title>";
    appendEscaped(page, kTitle);
    page += "</title>\n<style>" + css + "</style>\n";
    page.append("<script>").append(earlyScript).append("</script>\n");
    // Deferred: fetched at once, run once the page is whole, and never in
    // the way of its first frame.
    for (const std::string& script : scripts) {
        page += "<script defer src=\"";
        appendEscaped(page, script);
        page += "\"></script>\n";
    }
    page += "</head>\n<body>\n<main>\n<h1>";
    appendEscaped(page, kTitle);
    page += "</h1>\n<div id=\"Form1\">\n";
    // Focus walks the buttons in table order, then the value box: the order
    // they stand in the page.
    for (const segments::SegmentRow& row : segments::kSegmentTable) {
        page += "<button type=\"button\" id=\"";
        page.append(row.button).append("\" aria-pressed=\"false\" aria-describedby=\"");
        page.append(kUnlitId).append("\"");
        if (&row == &segments::kSegmentTable.front()) {
            page += " autofocus";
        }
        page += ">";
        appendEscaped(page, row.caption);
        page += "</button>\n";
    }
    page += "<input type=\"text\" id=\"Text1\" autocomplete=\"off\" spellcheck=\"false\">\n";
    page += "<label id=\"Label1\" for=\"Text1\">";
    appendEscaped(page, kLabelText);
    page += "</label>\n";
    for (const segments::SegmentRow& row : segments::kSegmentTable) {
        page += "<div id=\"";
        page.append(row.element).append("\" aria-hidden=\"true\" ");
        page += colourAttribute(row.property) + "=\"" + std::to_string(segments::kUnlit) +
                "\"></div>\n";
    }
    // The descriptions the buttons point at: read out, never shown.
    page += "<span hidden id=\"";
    page.append(kLitId).append("\">");
    appendEscaped(page, kLitDescription);
    page += "</span>\n<span hidden id=\"";
    page.append(kUnlitId).append("\">");
    appendEscaped(page, kUnlitDescription);
    page += "</span>\n</div>\n<p id=\"";
    page.append(kFailureId).append("\" role=\"alert\"></p>\n");
    // The new value, announced after every press, read whole. A plain
    // element with aria-live, not role="status": to AT-SPI it is a
    // section. Orca 48 takes only one text insertion of an application in
    // a tenth of a second, but for a live section's, and the value box's
    // comes in the same moment as the region's: a status region's it drops.
    page += "<div class=\"heard\" id=\"";
    page.append(kAnnouncementId)
        .append("\" aria-live=\"polite\" aria-atomic=\"true\"></div>\n</main>\n</body>\n</html>\n");
    return page;
}
