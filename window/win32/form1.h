#pragma once

#include "colour.h"
#include "controls.h"
#include "elementcolours.h"
#include "gdi.h"
#include "segmentlogic.h"
#include "segmenttable.h"
#include "texts.h"
#include "widetext.h"

#include <windows.h>

#include <wrl/client.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

class ComRuntime;
class SegmentButtonAccessible;

// The program's one window: the seven-segment digit and its point drawn on
// the window's surface, a button beside each element, and the value box.
// It supplies the segment logic's three control operations and binds each
// button's BN_CLICKED to that logic.
class Form1 : public segments::Controls {
public:
    // The program's window: a failed control operation ends the program.
    Form1();
    // Assistive technology gets each button's object of the program's own
    // (SegmentButtonAccessible) when it first asks for it (WM_GETOBJECT):
    // COM is loaded then, not before.
    explicit Form1(segments::SegmentLogic::FatalHandler onFatal);
    ~Form1() override;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    static constexpr const wchar_t* kTitle = widetext::kWide<texts::kTitle>.data();
    static constexpr const wchar_t* kLabelText = widetext::kWide<texts::kLabelText>.data();
    static constexpr const wchar_t* kClassName = L"szegmens.Form1";

    // Control IDs: Command1 … Command8 in the rows of the segment table,
    // then the value box and its label. None is IDOK or IDCANCEL, which the
    // dialog manager sends for Enter and Esc.
    static constexpr int kFirstButtonId = 101;
    static constexpr int kText1Id = 201;
    static constexpr int kLabel1Id = 202;

    // The window's styles: a caption, a system menu and a minimise box;
    // neither resizable nor maximisable. Not WS_CLIPCHILDREN: no child
    // overlaps anything the window paints, and with it showing the window
    // has every child paint its frame and background before the window's
    // own first paint.
    static constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    static constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

    // The window, or null if it could not be made.
    HWND hwnd() const { return hwnd_; }
    HWND button(std::size_t row) const { return buttons_.at(row); }
    HWND text1() const { return text1_; }
    HWND label1() const { return label1_; }
    UINT dpi() const { return dpi_; }
    HFONT font() const { return font_.get(); }

    // Shows the window and gives Command1 the focus.
    void show(int showCommand);

    bool readColour(std::size_t element, segments::Colour& colour) override;
    bool writeColour(std::size_t element, segments::Colour colour) override;
    bool writeText(std::string_view text) override;

private:
    static bool registerClass();
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleButton(std::size_t row, HWND button, UINT message, WPARAM wParam, LPARAM lParam);

    // Makes every control at its place for dpi_, in font_.
    void createControls();
    // Sizes the font, places the window and every control for `dpi`.
    void applyDpi(UINT dpi, const RECT* suggested);
    // Gives the window the frame that makes its client area the layout's
    // at dpi_: at `suggested`, or else with the client area at its place.
    void placeWindow(const RECT* suggested);
    bool isFrame(const RECT& frame) const;
    void paint();
    // The answer to a client's WM_GETOBJECT for `row`'s button: its object,
    // made on the first query (with COM, loaded then); 0 if it cannot be.
    LRESULT accessibleObject(std::size_t row, WPARAM wParam);
    // Cuts the clients of `row`'s object off as its button goes.
    void disconnectAccessible(std::size_t row);

    ElementColours colours_;
    segments::SegmentLogic logic_;
    HWND hwnd_ = nullptr;
    std::array<HWND, segments::kSegmentCount> buttons_{};
    HWND text1_ = nullptr;
    HWND label1_ = nullptr;
    HWND focus_ = nullptr; // the control that had the focus when the window was deactivated
    UINT dpi_ = 96;
    gdi::Font font_;
    std::unique_ptr<ComRuntime> com_; // once a client has asked for a button's object
    bool comFailed_ = false;          // that first ask could not load it
    std::array<Microsoft::WRL::ComPtr<SegmentButtonAccessible>, segments::kSegmentCount>
        accessibles_;
    bool placing_ = false; // placeWindow() is sizing the window
    SIZE frame_{};         // the window's size that gives the client area its size
    // The buttons' own window procedure, under the subclass's: the button
    // class's, the same for every button.
    static inline WNDPROC buttonClassProc_ = nullptr;
};
