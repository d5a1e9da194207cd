#pragma once

#include "colour.h"
#include "controls.h"
#include "elementcolours.h"
#include "segmentlogic.h"
#include "segmenttable.h"
#include "texts.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstddef>
#include <string_view>

class QAccessibleInterface;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

// The program's one window: the seven-segment digit and its point drawn on
// the window's surface, a button beside each element, and the value box.
// It supplies the segment logic's three control operations and binds each
// button's Click to that logic.
class Form1 : public QWidget, public segments::Controls {
    Q_OBJECT

public:
    explicit Form1(segments::SegmentLogic::FatalHandler onFatal, QWidget* parent = nullptr);
    // The program's window: a failed control operation ends the program.
    explicit Form1(QWidget* parent = nullptr);

    static constexpr const char* kTitle = texts::kTitle;
    static constexpr const char* kLabelText = texts::kLabelText;
    static constexpr const char* kLitDescription = texts::kLitDescription;
    static constexpr const char* kUnlitDescription = texts::kUnlitDescription;
    // The hidden status bar, and the name of each notification in it by
    // which assistive technology is given the new value after a press (a
    // new one for each value).
    static constexpr const char* kValueStatusName = "ValueStatus";
    static constexpr const char* kValueNotificationName = "ValueNotification";

    // 0x00BBGGRR, red in the lowest byte, to a QColor; the top byte is ignored.
    static QColor toQColor(segments::Colour colour);

    // The platform's default family at the size the layout was made for, or
    // as close below it as lets every text fit its box: fitted on the first
    // call, from the application's font then, and the same from there on.
    static QFont dialogFont();
    // `family` at the size the layout was made for, or as close below it,
    // a pixel at a time, as lets every text fit its box.
    static QFont fittedFont(const QFont& family);

    // The area that painting an element can touch, pen and smoothing included.
    static QRect elementRect(std::size_t element);

    // Whether the element beside `button` is lit; false for any other widget.
    bool isLit(const QWidget* button) const;

    // What assistive technology sees of the window and its controls: the
    // window as a top-level window, each segment button as a toggle that is
    // checked while its element is lit, the value box as a text whose every
    // query returns, and the hidden status bar with its notification. Every
    // Form1 installs it before it makes its first control, so after the
    // application exists.
    static QAccessibleInterface* accessibleInterface(const QString& className, QObject* object);

    bool readColour(std::size_t element, segments::Colour& colour) override;
    bool writeColour(std::size_t element, segments::Colour colour) override;
    bool writeText(std::string_view text) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawSegment(QPainter& painter, std::size_t line) const;
    void drawPoint(QPainter& painter) const;
    void describeElement(std::size_t element);
    void announceValue(const QString& value);

    ElementColours colours_;
    std::array<QPushButton*, segments::kSegmentCount> buttons_{};
    QLineEdit* text1_ = nullptr;
    QLabel* label1_ = nullptr;
    QWidget* valueStatus_ = nullptr;
    QLabel* valueNotification_ = nullptr; // the latest value's, once there is one
    segments::SegmentLogic logic_;
};
