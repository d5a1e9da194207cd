#include "form1.h"

#include "fatalerror.h"
#include "qtlayout.h"
#include "segmentbuttonaccessible.h"
#include "unannouncedchange.h"
#include "valueboxaccessible.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr std::size_t kPoint = 7; // Shape1's row in the segment table

constexpr int kDialogPointSize = texts::kDialogPointSize;
constexpr int kSmallestPointSize = texts::kSmallestPointSize;

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isChildOfForm1(const QObject* object, const char* name) {
    return object->objectName() == QLatin1String(name) &&
           qobject_cast<const Form1*>(object->parent()) != nullptr;
}

} // namespace

Form1::Form1(QWidget* parent)
    : Form1(exitOnControlFailure, parent) {}

Form1::Form1(segments::SegmentLogic::FatalHandler onFatal, QWidget* parent)
    : QWidget(parent)
    , logic_(*this, std::move(onFatal)) {
    QAccessible::installFactory(accessibleInterface);

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setFont(dialogFont());

    for (std::size_t row = 0; row < segments::kSegmentCount; ++row) {
        const segments::SegmentRow& segment = segments::kSegmentTable[row];
        auto* button = new QPushButton(toQString(segment.caption), this);
        button->setObjectName(toQString(segment.button));
        button->setGeometry(qtlayout::toQRect(layout::kButtons[row]));
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
        const auto handler = segments::SegmentLogic::kClickHandlers[row];
        connect(button, &QPushButton::clicked, this, [this, handler] { (logic_.*handler)(); });
        buttons_[row] = button;
        describeElement(row);
    }

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(qtlayout::toQRect(layout::kText1));
    text1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text1_->setAccessibleName(QString::fromUtf8(kLabelText));

    label1_ = new QLabel(QString::fromUtf8(kLabelText), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(qtlayout::toQRect(layout::kLabel1));
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setBuddy(text1_);

    // Never shown: what a screen reader says after a press, the new value.
    valueStatus_ = new QWidget(this);
    valueStatus_->setObjectName(QString::fromLatin1(kValueStatusName));
    valueStatus_->hide();

    // Focus walks the buttons in table order, then the value box.
    for (std::size_t row = 1; row < segments::kSegmentCount; ++row) {
        setTabOrder(buttons_[row - 1], buttons_[row]);
    }
    setTabOrder(buttons_.back(), text1_);
    buttons_.front()->setFocus();

    // Fixed client area at its stored place; nothing in it ever moves. With
    // one size only, the window has nothing to maximise to: it asks every
    // title bar for no maximise button. (Qt 6.4's own, drawn on Wayland
    // where the compositor draws none, shows one anyway.)
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setGeometry(qtlayout::toQRect(layout::kClient));
    setFixedSize(qtlayout::toQRect(layout::kClient).size());
}

QFont Form1::dialogFont() {
    // Fitted once for the application: every Form1, and the application's
    // own font that main() sets before the first one is built, take the same
    // font, so that every control of the window uses one font engine.
    static const QFont fitted = fittedFont(QApplication::font());
    return fitted;
}

QFont Form1::fittedFont(const QFont& family) {
    // The layout's boxes were made for an 8-point dialog font. The default
    // family may run wider than the one they were made for; then the size
    // steps down, a pixel at a time, until the widest text, the label, fits
    // its box, and no further than 6 points. Each size measured costs Qt a
    // font engine of its own (a match in the font configuration, some 1.3 M
    // instructions), and only the one chosen is used. So the first size
    // measured is a pixel below 8 points, where Debian's default family,
    // DejaVu Sans, fits (the label takes 85 of its 81 pixels at 11 px, 77
    // at 10), and the advance measured there, which scales with the pixel
    // size (exactly so under the slight hinting of Debian's font
    // configuration), tells which other sizes cannot fit, unmeasured.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96;
    const int largest = qRound(kDialogPointSize * dpi / 72);
    const int smallest = std::min(largest, qRound(kSmallestPointSize * dpi / 72));
    const int first = std::max(smallest, largest - 1);
    // Hinting that rounds each advance may make a size wider or narrower
    // than the scaled advance says, by up to about a pixel per glyph.
    constexpr qreal kHintingSlack = 0.02;
    const QString widest = QString::fromUtf8(kLabelText);
    const int room = qtlayout::toQRect(layout::kLabel1).width();
    const auto sized = [&family](int pixels) {
        QFont font = family;
        font.setPixelSize(pixels);
        return font;
    };
    const auto width = [&widest](const QFont& font) {
        return QFontMetrics(font).horizontalAdvance(widest);
    };
    const auto fits = [&](const QFont& font) { return width(font) <= room; };

    QFont font = sized(first);
    const int firstWidth = width(font);
    // The width measured is rounded to a pixel: half a pixel more slack.
    const qreal perPixel = (firstWidth - 0.5) / first;
    const auto mayFit = [&](int pixels) { return perPixel * pixels * (1 - kHintingSlack) <= room; };
    if (firstWidth <= room) {
        // Up towards 8 points while the next size may fit and does.
        for (int pixels = first + 1; pixels <= largest && mayFit(pixels); ++pixels) {
            QFont larger = sized(pixels);
            if (!fits(larger)) {
                break;
            }
            font = larger;
        }
        return font;
    }
    // Down, from the first size that may fit, until one does.
    int pixels = first - 1;
    while (pixels > smallest && !mayFit(pixels)) {
        --pixels;
    }
    for (; pixels >= smallest; --pixels) {
        font = sized(pixels);
        if (fits(font)) {
            break;
        }
    }
    return font;
}

QColor Form1::toQColor(segments::Colour colour) {
    return QColor(static_cast<int>(colour & 0xFFU), static_cast<int>((colour >> 8) & 0xFFU),
                  static_cast<int>((colour >> 16) & 0xFFU));
}

QRect Form1::elementRect(std::size_t element) {
    constexpr int kSmoothing = 1;
    if (element == kPoint) {
        return qtlayout::toQRect(layout::kShape1)
            .adjusted(-kSmoothing, -kSmoothing, kSmoothing, kSmoothing);
    }
    // Flat ends: the pen reaches half its width across the line and nothing
    // past its ends.
    const QLine line = qtlayout::toQLine(layout::kLines.at(element));
    const int across = layout::kLinePenWidth / 2 + kSmoothing;
    const QRect span(QPoint(std::min(line.x1(), line.x2()), std::min(line.y1(), line.y2())),
                     QPoint(std::max(line.x1(), line.x2()), std::max(line.y1(), line.y2())));
    if (line.dy() == 0) {
        return span.adjusted(-kSmoothing, -across, kSmoothing, across);
    }
    return span.adjusted(-across, -kSmoothing, across, kSmoothing);
}

QAccessibleInterface* Form1::accessibleInterface(const QString& className, QObject* object) {
    Q_UNUSED(className);
    if (auto* form = qobject_cast<Form1*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    auto* button = qobject_cast<QPushButton*>(object);
    if (button != nullptr && qobject_cast<Form1*>(button->parentWidget()) != nullptr) {
        return new SegmentButtonAccessible(button);
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (qobject_cast<QLineEdit*>(widget) != nullptr && isChildOfForm1(widget, "Text1")) {
        return new ValueBoxAccessible(static_cast<QLineEdit*>(widget));
    }
    if (isChildOfForm1(widget, kValueStatusName)) {
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    }
    if (widget->objectName() == QLatin1String(kValueNotificationName) &&
        widget->parent() != nullptr && isChildOfForm1(widget->parent(), kValueStatusName)) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

bool Form1::isLit(const QWidget* button) const {
    const auto found = std::find(buttons_.begin(), buttons_.end(), button);
    return found != buttons_.end() &&
           colours_.isLit(static_cast<std::size_t>(found - buttons_.begin()));
}

bool Form1::readColour(std::size_t element, segments::Colour& colour) {
    return colours_.read(element, colour);
}

bool Form1::writeColour(std::size_t element, segments::Colour colour) {
    if (!colours_.write(element, colour)) {
        return false;
    }
    describeElement(element);
    // Screen readers speak a change of the checked state at once, where a
    // changed description goes unheard until the focus comes back.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(buttons_[element], changed);
    QAccessible::updateAccessibility(&event);
    update(elementRect(element));
    return true;
}

bool Form1::writeText(std::string_view text) {
    text1_->setText(toQString(text));
    announceValue(toQString(text));
    return true;
}

void Form1::describeElement(std::size_t element) {
    // Sent unannounced: Qt 6.4 sends a changed description with the object,
    // not the text, as its data, and screen readers cannot use such an event
    // (Orca logs an error for each). A client that asks each time gets the
    // new description; one that caches it keeps the old until it fetches it
    // again. The checked state, whose change is sent, is what every client
    // gets right at once.
    const QString description =
        QString::fromUtf8(colours_.isLit(element) ? kLitDescription : kUnlitDescription);
    const UnannouncedChange unannounced;
    buttons_[element]->setAccessibleDescription(description);
}

void Form1::announceValue(const QString& value) {
    // A screen reader speaks a notification that shows, whatever has the
    // focus, after the button's new state that the press has already sent;
    // inside a status bar without its role. Each value gets a notification
    // of its own, named by the value: no client has seen it before, so none
    // can hold an old name for it, and its name needs no event of its own
    // (Qt 6.4 would send one that screen readers cannot use). The one
    // before goes.
    QLabel* notification = nullptr;
    {
        const UnannouncedChange unannounced;
        notification = new QLabel(valueStatus_);
        notification->setObjectName(QString::fromLatin1(kValueNotificationName));
        notification->hide();
        notification->setText(value);
        notification->setAccessibleName(value);
    }
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    if (valueNotification_ != nullptr) {
        valueNotification_->deleteLater();
    }
    valueNotification_ = notification;
}

void Form1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (std::size_t line = 0; line < layout::kLines.size(); ++line) {
        if (event->rect().intersects(elementRect(line))) {
            drawSegment(painter, line);
        }
    }
    if (event->rect().intersects(elementRect(kPoint))) {
        drawPoint(painter);
    }
}

void Form1::drawSegment(QPainter& painter, std::size_t line) const {
    // Flat-ended and unsmoothed, the segment is exactly 12 pixels wide and
    // as long as the layout says.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(
        QPen(toQColor(colours_[line]), layout::kLinePenWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(qtlayout::toQLine(layout::kLines[line]));
}

void Form1::drawPoint(QPainter& painter) const {
    // A one-pixel outline is centred on the path: inset it by half a pixel
    // so that the circle covers exactly its 9 × 9 box.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(toQColor(colours_[kPoint]));
    const QRectF box = qtlayout::toQRect(layout::kShape1);
    painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
}
