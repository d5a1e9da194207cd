#pragma once

#include "segmenttable.h"
#include "texts.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The page, index.html, made at build time from the layout table and the
// segment table: the whole form is in the HTML, drawn and usable by the
// keyboard before the module has loaded. Its one style sheet places every
// element; the Content-Security-Policy allows that style sheet and the one
// script written into the page (by their digests), the page's own script
// files and the WebAssembly they carry, the icon written into the page,
// and nothing else: no fetch, no connection.
class Page {
public:
    static constexpr std::string_view kTitle = texts::kTitle;
    static constexpr std::string_view kLabelText = texts::kLabelText;
    static constexpr std::string_view kLitDescription = texts::kLitDescription;
    static constexpr std::string_view kUnlitDescription = texts::kUnlitDescription;

    // The ids of the two hidden descriptions a segment button points at,
    // and of the region a failure is shown in.
    static constexpr std::string_view kLitId = "lit";
    static constexpr std::string_view kUnlitId = "unlit";
    static constexpr std::string_view kFailureId = "failure";
    // The region that announces the value box's new text after a press:
    // heard, not seen.
    static constexpr std::string_view kAnnouncementId = "announcement";

    // The attribute Form1 sets on itself once it has taken the page: its
    // font fitted, the buttons bound and the early presses made.
    static constexpr std::string_view kReadyAttribute = "data-ready";

    // The script the page loads.
    static constexpr std::string_view kScript = "szegmens.js";

    // The name of the element's data attribute that holds its colour
    // property as written, in decimal: "data-border-color" for
    // BorderColor; and the same as the element's `dataset` key.
    static std::string colourAttribute(segments::ColourProperty property);
    static std::string colourDatasetKey(segments::ColourProperty property);

    // The SHA-256 digest of a text in base64, as a 'sha256-…' source of
    // the policy names the style sheet and the script written into the page.
    using Digest = std::function<std::string(std::string_view)>;

    static std::string styleSheet();
    // The page, with the program's icon (an SVG document) written into it,
    // so that no browser asks the server for one; `earlyScript` written
    // into its head, to run before any of the page is shown; and `scripts`
    // loaded in this order once the page is whole.
    static std::string html(std::string_view iconSvg, std::string_view earlyScript,
                            const Digest& digest,
                            const std::vector<std::string>& scripts = {std::string(kScript)});

    // The SVG document as a data: URL, without its XML declaration and
    // comments.
    static std::string svgDataUrl(std::string_view svg);
};
