// Form1 on the offscreen platform: its title and fixed client area; each
// control at the layout's place; the fitted font, the largest in which the
// label fits, in every control, every text inside its box; the start state;
// each element covering exactly its pixels, the point its box; the value
// box's and the label's alignment; a click toggling its element, Tab
// walking the buttons and then the value box, Space pressing the focused
// button, typed text kept until the next press, a resize moving nothing; a
// colour write repainting only its element and read back exactly; each
// press's value notified; the window and its toggles as assistive
// technology sees them, pressed by their actions; the colour conversion.
// And the real program (SZEGMENS_BINARY) in a process of its own: any
// argument refused, and a failed operation (FailingForm) ending it.
#include "failingform.h"
#include "form1.h"
#include "pointoutline.h"
#include "qtlayout.h"
#include "segmenttable.h"
#include "texts.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using segments::Colour;
using segments::kLit;
using segments::kSegmentCount;
using segments::kUnlit;

namespace {

// The length is passed along because a string_view need not end in a null character; the cast is
// there because Qt counts in a signed type.
QString str(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Expected pixels go through the form's own conversion, so the drawing tests follow whatever it
// does; colourConversion checks the conversion itself against fixed values.
QRgb rgbOf(Colour colour) {
    return Form1::toQColor(colour).rgb();
}

// grab() renders the widget afresh, so this shows its present state even when no repaint has
// reached the screen. On a RecordingForm1 that rendering is itself a paint event and adds an entry
// to `painted`.
QRgb pixelAt(QWidget& widget, QPoint point) {
    return widget.grab().toImage().pixel(point);
}

// The solid band that segment `row`'s line fills: kLinePenWidth across,
// centred on the line, exactly as long as it (flat ends).
QRect band(std::size_t row) {
    // Row 7 is the point, which has no line here: callers stay below kLines.size(), and at()
    // throws for a row beyond it.
    const QLine line = qtlayout::toQLine(layout::kLines.at(row));
    // For the 12-pixel pen half is 6, so a horizontal line at y = 50 fills the rows 44 to 55.
    const int half = layout::kLinePenWidth / 2;
    // A line may run in either direction, so the smaller coordinate of its two ends is the band's
    // left or top.
    const int left = std::min(line.x1(), line.x2());
    const int top = std::min(line.y1(), line.y2());
    // The lines are horizontal or vertical, so one of the two differences is zero and the sum is
    // the length. A slanting line would get a wrong band.
    const int length = std::abs(line.dx()) + std::abs(line.dy());
    return line.dy() == 0 ? QRect(left, top - half, length, layout::kLinePenWidth)
                          : QRect(left - half, top, layout::kLinePenWidth, length);
}

// The point's box, which its circle fills.
QRect pointBox() {
    return qtlayout::toQRect(layout::kShape1);
}

// Finds the button by the object name in the segment table, and gives null if the form has no such
// button. The row is an unchecked index and must be below kSegmentCount.
QPushButton* button(Form1& form, std::size_t row) {
    return form.findChild<QPushButton*>(str(segments::kSegmentTable[row].button));
}

// Qt's accessibility cache owns the interface returned, so the tests must not delete it.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Asks through the accessible interface and not the button itself, so the tests see what assistive
// technology is told. The state is a copy made at the call, hence a new query for each check.
bool checked(QObject* object) {
    return accessible(object)->state().checked;
}

// Form1 that keeps what each paint event was asked to repaint.
class RecordingForm1 : public Form1 {
public:
    using Form1::Form1;
    // One region for each paint event, in order of arrival. It grows from the first showing of the
    // window on, so a test that counts repaints has to clear it first.
    std::vector<QRegion> painted;

protected:
    // The region is noted before the form paints, and the event is then passed on unchanged, so
    // the window draws as a plain Form1 does.
    void paintEvent(QPaintEvent* event) override {
        painted.push_back(event->region());
        Form1::paintEvent(event);
    }
};

// Run in a child process: press "c" on a window whose `failing` operation
// fails. The program's handler must end the process inside the press.
int runFailingChild(const char* failing) {
    // The application gets a made-up command line, so Qt does not see the child's own arguments.
    // It keeps references to argc and argv, which therefore have to live as long as it does; they
    // are declared before it.
    int argc = 1;
    char name[] = "tst_form1";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    // Declared after the application and so destroyed before it, as Qt requires of widgets.
    FailingForm<Form1> form{failing};
    form.show();
    // Row 2 is the element Line3, the name that the messages in failedOperationEndsTheProgram_data
    // expect.
    QTest::mouseClick(button(form, 2), Qt::LeftButton);
    // Reached only if the press returns. The parent then sees this text on standard output and
    // exit code 0, where it expects no output and 1.
    std::fputs("still running after the failed press\n", stdout);
    return 0;
}

} // namespace

// Qt Test runs the private slots as tests. A slot named with _data fills the table for the test of
// the same name, which then runs once for each row. init() and cleanup() surround each of those
// runs, so no row sees the toggles, focus or text left by another.
class TestForm1 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Builds a new window and waits until it can be used. If a check fails here, Qt Test skips the
    // test function for that row.
    void init() {
        form = std::make_unique<RecordingForm1>();
        form->show();
        // Focus and key events need an active window: without one QApplication::focusWidget() is
        // null, and the keyboard tests send their keys to that widget.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Runs after a failed test too, so a window left in an odd state is gone before the next one
    // is made.
    void cleanup() { form.reset(); }

    void titleAndFixedClientArea() {
        QCOMPARE(form->windowTitle(), QString::fromUtf8(texts::kTitle));
        const QRect client = qtlayout::toQRect(layout::kClient);
        QCOMPARE(form->size(), client.size());
        // geometry() leaves out the window frame, so this compares the position of the client area
        // itself.
        QCOMPARE(form->geometry().topLeft(), client.topLeft());
        // Equal minimum and maximum sizes are what fix the window's size; resizeMovesNothing
        // relies on them.
        QCOMPARE(form->minimumSize(), client.size());
        QCOMPARE(form->maximumSize(), client.size());
        // Nothing to maximise to: no title bar is asked for the button.
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Qt::FocusPolicy>("focus");
        const char* captions[] = {"a", "b", "c", "d", "e", "f", "g", "tp."};
        for (int i = 0; i < 8; ++i) {
            // Object names count from 1 and the layout from 0: i = 0 gives Command1 with the first
            // button's place and the caption "a".
            const QString name = QStringLiteral("Command%1").arg(i + 1);
            QTest::newRow(qPrintable(name))
                << name << qtlayout::toQRect(layout::kButtons.at(static_cast<std::size_t>(i)))
                << QString::fromUtf8(captions[i]) << Qt::StrongFocus;
        }
        QTest::newRow("Text1") << "Text1" << qtlayout::toQRect(layout::kText1) << QString()
                               << Qt::StrongFocus;
        QTest::newRow("Label1") << "Label1" << qtlayout::toQRect(layout::kLabel1)
                                << QString::fromUtf8(texts::kLabelText) << Qt::NoFocus;
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(Qt::FocusPolicy, focus);
        // Looked up as a plain QWidget, since the rows cover push buttons, a line edit and a
        // label.
        auto* widget = form->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(widget->focusPolicy(), focus);
        // Read by property name, so one line serves the three classes, each of which has a "text"
        // property.
        QCOMPARE(widget->property("text").toString(), text);
    }

    // Every text must fit the box it was laid out for, with the style's own
    // margins taken off.
    // The label's font, in every family there is, is the largest size, a
    // pixel at a time from 8 points down to 6, in which the label fits its
    // box: none larger that fits is passed over unmeasured.
    void fittedFontIsTheLargestInWhichTheLabelFits_data() {
        QTest::addColumn<QString>("family");
        // The rows depend on the fonts installed where the test runs, so their number and names
        // differ between machines.
        for (const QString& family : QFontDatabase::families()) {
            QTest::newRow(qPrintable(family)) << family;
        }
    }
    void fittedFontIsTheLargestInWhichTheLabelFits() {
        QFETCH(QString, family);
        const QFont fitted = Form1::fittedFont(QFont(family));
        const QString label = QString::fromUtf8(texts::kLabelText);
        const int room = qtlayout::toQRect(layout::kLabel1).width();
        // A point is 1/72 inch, so pixels are points times dpi over 72. At 96 dpi, 8 points are
        // 10.67 and round to 11 pixels, and 6 points are exactly 8.
        const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
        const int largest = qRound(texts::kDialogPointSize * dpi / 72);
        const int smallest = qRound(texts::kSmallestPointSize * dpi / 72);
        // pixelSize() is -1 for a font whose size was set in points, so the range check below also
        // demands a size in pixels.
        const int size = fitted.pixelSize();
        QVERIFY2(size >= smallest && size <= largest, qPrintable(QString::number(size)));
        // Copies the fitted font and changes its pixel size alone, so family and style are the
        // same in each measurement.
        const auto width = [&](int pixels) {
            QFont font = fitted;
            font.setPixelSize(pixels);
            return QFontMetrics(font).horizontalAdvance(label);
        };
        // The smallest size is accepted even where the label is too wide for the box: the search
        // has a floor, and some families do not fit above it.
        QVERIFY2(size == smallest || width(size) <= room,
                 qPrintable(QStringLiteral("%1 px at %2 px").arg(width(size)).arg(size)));
        // At the largest size there is no bigger candidate to have been missed. Below it, the next
        // pixel up must be too wide: with a result of 9, the label is measured at 10.
        if (size < largest) {
            QVERIFY2(width(size + 1) > room,
                     qPrintable(QStringLiteral("%1 px at %2 px, which was passed over")
                                    .arg(width(size + 1))
                                    .arg(size + 1)));
        }
    }

    // Every control of the window draws in the one fitted font.
    void everyControlHasTheFittedFont() {
        // findChildren() descends through the whole tree, so widgets nested inside other controls
        // are compared too.
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            QCOMPARE(widget->font(), Form1::dialogFont());
        }
    }

    void textsFitTheirBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        for (const auto& segment : segments::kSegmentTable) {
            // newRow() reads its name up to a null character, so the table's string_views must
            // point at null-terminated text.
            QTest::newRow(segment.button.data()) << str(segment.button) << str(segment.caption);
        }
        QTest::newRow("Label1") << "Label1" << QString::fromUtf8(texts::kLabelText);
        // With all eight elements lit the value is 1 + 2 + 4 + ... + 128 = 255, the largest the
        // box has to show.
        QTest::newRow("Text1 widest value") << "Text1" << QStringLiteral("255");
    }
    void textsFitTheirBoxes() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        auto* widget = form->findChild<QWidget*>(name);
        QVERIFY(widget);
        // Good as it stands for the label. For a button or a line edit the style takes off its own
        // frame and margins, so the branches below replace it.
        QRect room = widget->contentsRect();
        if (auto* push = qobject_cast<QPushButton*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(push);
            room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            QStyleOptionFrame option;
            option.initFrom(edit);
            // initFrom() fills in only what the options of all widgets share. The frame width has
            // to be set by hand, or the style would work out the contents as if there were no
            // frame.
            option.lineWidth =
                edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        }
        const QFontMetrics metrics = widget->fontMetrics();
        QVERIFY2(metrics.horizontalAdvance(text) <= room.width(),
                 qPrintable(QStringLiteral("%1 px of text in %2 px")
                                .arg(metrics.horizontalAdvance(text))
                                .arg(room.width())));
        // The height is held against the whole widget, not against the contents rectangle used for
        // the width.
        QVERIFY(metrics.height() <= widget->height());
    }

    void startState() {
        for (std::size_t element = 0; element < kSegmentCount; ++element) {
            QCOMPARE(pixelAt(*form, qtlayout::elementCentre(element)), rgbOf(kUnlit));
            // Starts at a value other than kUnlit, so a read that reports success without storing
            // anything fails the comparison.
            Colour colour = 0;
            QVERIFY(form->readColour(element, colour));
            QCOMPARE(colour, kUnlit);
            QCOMPARE(button(*form, element)->accessibleDescription(),
                     QString::fromUtf8(texts::kUnlitDescription));
            QVERIFY(!checked(button(*form, element)));
        }
        auto* text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QCOMPARE(text1->text(), QString());
        QCOMPARE(text1->accessibleName(), QString::fromUtf8(texts::kLabelText));
        // The keyboard tests start from this focus: the first Tab leaves Command1, and the first
        // Space presses it.
        QCOMPARE(QApplication::focusWidget(), button(*form, 0));
    }

    // Each segment is a solid 12-pixel band centred on its line, exactly as
    // long as the line; the point fills its 9 × 9 box and not a pixel more.
    void elementsCoverTheirPixels_data() {
        QTest::addColumn<QRect>("inside");
        QTest::addColumn<QRect>("outside"); // its one-pixel ring must be background
        for (std::size_t row = 0; row < layout::kLines.size(); ++row) {
            const QRect inside = band(row);
            // One pixel more on each side: a 12-pixel band is scanned 14 pixels across. No other
            // element or control may reach into that ring.
            QTest::newRow(qPrintable(str(segments::kSegmentTable[row].caption)))
                << inside << inside.adjusted(-1, -1, 1, 1);
        }
    }
    void elementsCoverTheirPixels() {
        QFETCH(QRect, inside);
        QFETCH(QRect, outside);
        const QImage shot = form->grab().toImage();
        const QRgb background = form->palette().color(QPalette::Window).rgb();
        // The whole enlarged rectangle is compared, so a band that is too short, too wide or
        // shifted by one pixel fails at the first pixel that differs.
        for (int y = outside.top(); y <= outside.bottom(); ++y) {
            for (int x = outside.left(); x <= outside.right(); ++x) {
                const QRgb expected = inside.contains(x, y) ? rgbOf(kUnlit) : background;
                QVERIFY2(shot.pixel(x, y) == expected,
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
    }

    void pointFillsItsBox() {
        const QImage shot = form->grab().toImage();
        const QRgb background = form->palette().color(QPalette::Window).rgb();
        const QRect box = pointBox();
        QCOMPARE(shot.pixel(box.center()), rgbOf(kUnlit));
        // One counter serves all four sides, which works because the box is square. It is x along
        // the top and bottom and, moved by top - left, y along the sides. With left 10 and top 20,
        // i runs from 9 to 19 and y from 19 to 29, corners included.
        for (int i = box.left() - 1; i <= box.right() + 1; ++i) {
            QCOMPARE(shot.pixel(i, box.top() - 1), background);
            QCOMPARE(shot.pixel(i, box.bottom() + 1), background);
            QCOMPARE(shot.pixel(box.left() - 1, i - box.left() + box.top()), background);
            QCOMPARE(shot.pixel(box.right() + 1, i - box.left() + box.top()), background);
        }
        // The outline runs along every side of the box, in the window-text
        // colour.
        const QString fault =
            pointOutlineFault(shot, 1, form->palette().color(QPalette::WindowText));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The value box is left-aligned: its text starts at the left of the
    // box's contents, only the line edit's margin and the first digit's side
    // bearing away, however wide the text.
    void valueBoxTextStartsAtTheLeft_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("narrowest") << QStringLiteral("1");
        QTest::newRow("widest") << QStringLiteral("255");
    }
    void valueBoxTextStartsAtTheLeft() {
        QFETCH(QString, text);
        auto* text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(form->writeText(text.toStdString()));
        QVERIFY(!text1->hasFocus()); // no cursor in the grab

        QStyleOptionFrame option;
        option.initFrom(text1);
        option.lineWidth =
            text1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, text1);
        // In the line edit's own coordinates, which are also those of the grab below.
        const QRect room =
            text1->style()->subElementRect(QStyle::SE_LineEditContents, &option, text1);
        const QImage shot = text1->grab().toImage();
        // Compared as grey levels, so the search does not depend on the colours of the palette or
        // on whether text is darker than its background.
        const int base = qGray(text1->palette().color(QPalette::Base).rgb());
        const int ink = qGray(text1->palette().color(QPalette::Text).rgb());
        int firstInk = -1;
        // Goes column by column from the left, so the first hit is the leftmost ink. The break
        // leaves only the inner loop; the test on firstInk ends the outer one.
        for (int x = room.left(); x <= room.right() && firstInk < 0; ++x) {
            for (int y = room.top(); y <= room.bottom(); ++y) {
                // A pixel counts as ink from more than half the contrast on, so faint smoothing at
                // a digit's edge does not. With base 255 and ink 0 the limit is 127: grey 127
                // counts, 128 does not.
                if (std::abs(qGray(shot.pixel(x, y)) - base) > std::abs(ink - base) / 2) {
                    firstInk = x;
                    break;
                }
            }
        }
        // Has to come first: with firstInk still at -1 the distance below would be negative and
        // pass.
        QVERIFY2(firstInk >= 0, "no text in the value box");
        constexpr int kMarginAndBearing = 4;
        QVERIFY2(firstInk - room.left() <= kMarginAndBearing,
                 qPrintable(QStringLiteral("text starts %1 px into a %2 px box")
                                .arg(firstInk - room.left())
                                .arg(room.width())));
    }

    // The label fills nearly its whole box, so its pixels hardly move with
    // its alignment: what it is told is checked instead.
    void labelIsLeftAligned() {
        auto* label1 = form->findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(label1);
        // The mask drops the vertical flags, which would otherwise make the comparison fail.
        QCOMPARE(label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }

    void clickTogglesItsElement_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        for (int row = 0; row < 8; ++row) {
            // Each element stands for one bit of the value: row 0 gives 1, row 2 gives 4 and row
            // 7, the point, gives 128.
            QTest::newRow(segments::kSegmentTable[row].segment.data())
                << row << QString::number(1 << row);
        }
    }
    void clickTogglesItsElement() {
        QFETCH(int, row);
        QFETCH(QString, value);
        const auto element = static_cast<std::size_t>(row);
        auto* text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));

        // mouseClick() delivers press and release before it returns, so the new text is compared
        // at once, without waiting.
        QTest::mouseClick(button(*form, element), Qt::LeftButton);
        QCOMPARE(text1->text(), value);
        QTRY_COMPARE(pixelAt(*form, qtlayout::elementCentre(element)), rgbOf(kLit));
        QCOMPARE(button(*form, element)->accessibleDescription(),
                 QString::fromUtf8(texts::kLitDescription));
        QVERIFY(checked(button(*form, element)));
        // Looks at the other elements as well, since a press that reached the wrong one, or two at
        // a time, could otherwise go unnoticed.
        for (std::size_t other = 0; other < kSegmentCount; ++other) {
            if (other != element) {
                QCOMPARE(pixelAt(*form, qtlayout::elementCentre(other)), rgbOf(kUnlit));
                QVERIFY(!checked(button(*form, other)));
            }
        }

        QTest::mouseClick(button(*form, element), Qt::LeftButton);
        // Back to no lit element, but the box now holds "0", where it was empty before the first
        // press.
        QCOMPARE(text1->text(), QStringLiteral("0"));
        QTRY_COMPARE(pixelAt(*form, qtlayout::elementCentre(element)), rgbOf(kUnlit));
        QCOMPARE(button(*form, element)->accessibleDescription(),
                 QString::fromUtf8(texts::kUnlitDescription));
        QVERIFY(!checked(button(*form, element)));
    }

    void tabWalksButtonsThenValueBox() {
        QStringList forward;
        // Eight buttons and the value box make nine stops, so nine steps go once round and end
        // where they began, on Command1. The backward walk can therefore start from there.
        for (int i = 0; i < 9; ++i) {
            // The focus widget is asked for anew at each step, because the key has to go to the
            // control that the previous step reached.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(forward, QStringList({"Command2", "Command3", "Command4", "Command5", "Command6",
                                       "Command7", "Command8", "Text1", "Command1"}));
        QStringList backward;
        for (int i = 0; i < 9; ++i) {
            // A keyboard sends Shift+Tab as Backtab with Shift held, so the modifier is given as
            // well.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(backward, QStringList({"Text1", "Command8", "Command7", "Command6", "Command5",
                                        "Command4", "Command3", "Command2", "Command1"}));
    }

    void spacePressesTheFocusedButton() {
        auto* text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(text1->text(), QStringLiteral("1"));
        // Row 6 is worth 64. The first button, pressed above, stays lit, so the value becomes 1 +
        // 64 = 65.
        button(*form, 6)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(text1->text(), QStringLiteral("65"));
    }

    void typedTextStaysUntilTheNextPress() {
        auto* text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QTest::mouseClick(button(*form, 0), Qt::LeftButton);
        text1->setFocus();
        // Typing replaces the selection; without it the digits would be added to the "1" that the
        // press left there.
        text1->selectAll();
        QTest::keyClicks(text1, QStringLiteral("999"));
        QCOMPARE(text1->text(), QStringLiteral("999"));
        // The typed text counts for nothing: a, then b, is 3.
        QTest::mouseClick(button(*form, 1), Qt::LeftButton);
        QCOMPARE(text1->text(), QStringLiteral("3"));
    }

    void resizeMovesNothing() {
        std::vector<QRect> before;
        // Child geometry is relative to the parent, so moving the window does not change it.
        // findChildren() lists the same children in the same order in both passes, so the two
        // vectors match entry by entry.
        for (QWidget* child : form->findChildren<QWidget*>()) {
            before.push_back(child->geometry());
        }
        // Two requests, by resize() and by setGeometry(). Qt bounds both by the minimum and
        // maximum size, which are equal, so the client size checked below stays the same.
        form->resize(500, 400);
        form->setGeometry(0, 0, 100, 100);
        QApplication::processEvents();
        QCOMPARE(form->size(), qtlayout::toQRect(layout::kClient).size());
        std::vector<QRect> after;
        for (QWidget* child : form->findChildren<QWidget*>()) {
            after.push_back(child->geometry());
        }
        QCOMPARE(after, before);
    }

    // A colour write repaints the element alone, and all of it: the new
    // colour must reach the window through that one partial repaint.
    void colourWriteRepaintsOnlyItsElement_data() {
        QTest::addColumn<int>("element");
        QTest::addColumn<QRect>("solid"); // pixels the element fills with its colour
        for (std::size_t row = 0; row < layout::kLines.size(); ++row) {
            QTest::newRow(qPrintable(QStringLiteral("Line%1").arg(row + 1)))
                << static_cast<int>(row) << band(row);
        }
        // Two pixels off each side leave the middle 5 × 5 of the 9 × 9 box, where the outline's
        // smoothing does not mix into the fill.
        QTest::newRow("Shape1") << 7 << pointBox().adjusted(2, 2, -2, -2); // inside the outline
    }
    void colourWriteRepaintsOnlyItsElement() {
        QFETCH(int, element);
        QFETCH(QRect, solid);
        const auto e = static_cast<std::size_t>(element);
        // Lets the repaints caused by showing the window arrive before the list is cleared, so
        // that they are not counted against the write. Nothing may call grab() between the
        // clearing and the count, as that would add an entry.
        QTRY_VERIFY(!form->painted.empty());
        QApplication::processEvents();
        form->painted.clear();

        QVERIFY(form->writeColour(e, kLit));
        QTRY_VERIFY(!form->painted.empty());
        // Gives a second, unwanted repaint the chance to arrive before the count is compared with
        // one.
        QApplication::processEvents();
        QCOMPARE(form->painted.size(), std::size_t{1});
        // For the point `solid` is only the middle of the box, while the repaint has to take in
        // the outline too, so the whole box is used.
        const QRect drawn = e == 7 ? pointBox() : solid;
        const QRect repainted = form->painted.front().boundingRect();
        // Allows two pixels around the element: for the 9 × 9 point box a repaint of up to 13 × 13
        // passes. That it is not too small either shows in the pixel check below.
        QVERIFY2(drawn.adjusted(-2, -2, 2, 2).contains(repainted),
                 qPrintable(QStringLiteral("repainted %1,%2 %3x%4")
                                .arg(repainted.x())
                                .arg(repainted.y())
                                .arg(repainted.width())
                                .arg(repainted.height())));

        // What the window shows now, not a fresh rendering of the widget.
        const QImage shown = form->screen()->grabWindow(form->winId()).toImage();
        for (int y = solid.top(); y <= solid.bottom(); ++y) {
            for (int x = solid.left(); x <= solid.right(); ++x) {
                QVERIFY2(shown.pixel(x, y) == rgbOf(kLit),
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
    }

    void readGivesBackTheExactValueWritten_data() {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QString>("description");
        QTest::newRow("lit") << uint(kLit) << QString::fromUtf8(texts::kLitDescription);
        QTest::newRow("unlit") << uint(kUnlit) << QString::fromUtf8(texts::kUnlitDescription);
        // Its lower three bytes are those of kUnlit, so it looks the same on screen, yet it is
        // described as lit: the whole value decides, top byte included.
        QTest::newRow("unlit with a top byte")
            << 0xFF00FF00U << QString::fromUtf8(texts::kLitDescription);
        QTest::newRow("black") << 0U << QString::fromUtf8(texts::kLitDescription);
    }
    void readGivesBackTheExactValueWritten() {
        QFETCH(uint, colour);
        QFETCH(QString, description);
        for (std::size_t element = 0; element < kSegmentCount; ++element) {
            QVERIFY(form->writeColour(element, colour));
            // Starts at a value that none of the rows write, so a read that leaves it alone is
            // noticed.
            Colour read = 1;
            QVERIFY(form->readColour(element, read));
            QCOMPARE(read, Colour{colour});
            QCOMPARE(button(*form, element)->accessibleDescription(), description);
            // The checked state must agree with the description also when the colour was written
            // directly and no button was pressed.
            QCOMPARE(checked(button(*form, element)),
                     description == QString::fromUtf8(texts::kLitDescription));
            QVERIFY(accessible(button(*form, element))->state().checkable);
        }
    }

    // After each press, by any route, a new notification in the status bar
    // that is never shown holds the new value, the one before goes, and
    // neither shows. (Which events reach assistive technology, and in which
    // order, the AT-SPI test reads off the bus.)
    void pressNotifiesTheValue_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("click") << "click";
        QTest::newRow("Space") << "Space";
        QTest::newRow("press action") << QAccessibleActionInterface::pressAction();
        QTest::newRow("toggle action") << QAccessibleActionInterface::toggleAction();
    }
    void pressNotifiesTheValue() {
        QFETCH(QString, route);
        auto* status = form->findChild<QWidget*>(QStringLiteral("ValueStatus"));
        QVERIFY(status);
        QCOMPARE(accessible(status)->role(), QAccessible::StatusBar);
        QCOMPARE(accessible(status)->parent()->object(), form.get());
        // Searches anew at each call, because presses create and remove these widgets.
        const auto notifications = [&] {
            return form->findChildren<QWidget*>(QStringLiteral("ValueNotification"));
        };
        QVERIFY(notifications().isEmpty());

        auto* text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        // Row 1 is worth 2, so the two presses below give "2" and then "0".
        QPushButton* b = button(*form, 1);
        const auto press = [&] {
            if (route == QLatin1String("click")) {
                QTest::mouseClick(b, Qt::LeftButton);
            } else if (route == QLatin1String("Space")) {
                b->setFocus();
                QTest::keyClick(b, Qt::Key_Space);
            } else {
                accessible(b)->actionInterface()->doAction(route);
            }
        };
        // A QPointer turns null when its widget is destroyed. It is null on the first pass, and on
        // the second it shows that the notification of the press before is really gone, not merely
        // renamed or hidden.
        QPointer<QWidget> before;
        for (const char* value : {"2", "0"}) {
            press();
            // The wait lets the event loop run, so a route that presses the button a little later
            // passes as well.
            QTRY_COMPARE(text1->text(), QString::fromLatin1(value));
            QTRY_COMPARE(notifications().size(), 1);
            QVERIFY(!before);
            QWidget* notification = notifications().front();
            QCOMPARE(notification->parentWidget(), status);
            QCOMPARE(accessible(notification)->role(), QAccessible::Notification);
            QCOMPARE(accessible(notification)->parent()->object(), status);
            QCOMPARE(notification->focusPolicy(), Qt::NoFocus);
            QCOMPARE(accessible(notification)->text(QAccessible::Name), QString::fromLatin1(value));
            QVERIFY(!status->isVisible());
            QVERIFY(!notification->isVisible());
            QVERIFY(accessible(status)->state().invisible);
            QVERIFY(accessible(notification)->state().invisible);
            before = notification;
        }
    }

    // To assistive technology the window is a top-level window under its
    // title, and each segment button a toggle under its caption.
    void accessibleWindowAndToggles() {
        QAccessibleInterface* window = accessible(form.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QString::fromUtf8(texts::kTitle));
        for (std::size_t row = 0; row < kSegmentCount; ++row) {
            QAccessibleInterface* toggle = accessible(button(*form, row));
            QCOMPARE(toggle->role(), QAccessible::CheckBox);
            QCOMPARE(toggle->text(QAccessible::Name), str(segments::kSegmentTable[row].caption));
            QCOMPARE(toggle->text(QAccessible::Description),
                     QString::fromUtf8(texts::kUnlitDescription));
            QVERIFY(toggle->state().checkable);
            QVERIFY(toggle->state().focusable);
            QCOMPARE(toggle->parent()->object(), form.get());
        }
        // Push buttons anywhere else keep what Qt makes of them.
        QPushButton other(QStringLiteral("OK"));
        // This button has no parent and does not belong to the form, so it must keep the role
        // Button, where the form's own toggles report CheckBox.
        QCOMPARE(accessible(&other)->role(), QAccessible::Button);
        QVERIFY(!accessible(&other)->state().checkable);
    }

    // Each action presses the button as a click does, and runs its handler.
    void accessibleActionsPress_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
    }
    void accessibleActionsPress() {
        QFETCH(QString, action);
        auto* text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        // The interface belongs to the button's cached accessible object, so it stays good for
        // both actions below while the button lives.
        QAccessibleActionInterface* actions = accessible(button(*form, 2))->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(action));
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
        actions->doAction(action);
        // Row 2 is worth 4. The same action a second time brings the value back to 0, so either
        // action toggles and does not merely switch on.
        QTRY_COMPARE(text1->text(), QStringLiteral("4"));
        QVERIFY(checked(button(*form, 2)));
        actions->doAction(action);
        QTRY_COMPARE(text1->text(), QStringLiteral("0"));
        QVERIFY(!checked(button(*form, 2)));
    }

    void colourConversion_data() {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("unlit") << uint(kUnlit) << QColor(0, 255, 0);
        QTest::newRow("lit") << uint(kLit) << QColor(0, 192, 0);
        QTest::newRow("red is the low byte") << 0x0000FFU << QColor(255, 0, 0);
        QTest::newRow("blue is the third byte") << 0xFF0000U << QColor(0, 0, 255);
        // Taken apart from the low end: 0x56 is red, 0x34 green and 0x12 blue, and 0xAB is
        // dropped.
        QTest::newRow("top byte ignored") << 0xAB123456U << QColor(0x56, 0x34, 0x12);
    }
    void colourConversion() {
        QFETCH(uint, colour);
        QFETCH(QColor, expected);
        QCOMPARE(Form1::toQColor(colour), expected);
    }

    void argumentsAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        // QApplication takes the options it knows out of argv, so a count made only after it was
        // constructed would miss this one.
        QTest::newRow("Qt's style sheet option") << QStringList{"-stylesheet", "/etc/passwd"};
        QTest::newRow("anything") << QStringList{"x"};
        // An empty string is still an argument and has to be refused like the others.
        QTest::newRow("empty") << QStringList{""};
    }
    void argumentsAreRefused() {
        QFETCH(QStringList, arguments);
        QProcess program;
        program.start(QStringLiteral(SZEGMENS_BINARY), arguments);
        // False if the program could not be started or still runs after 30 seconds, so a hang
        // fails the test instead of blocking it.
        QVERIFY(program.waitForFinished(30000));
        // Comes before the exit code, which means something only after a normal exit and not after
        // a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(program.readAllStandardError(), QByteArray("szegmens: takes no arguments\n"));
    }

    void failedOperationEndsTheProgram_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("read")
            << "readColour"
            << QByteArray("szegmens: fatal error: reading BorderColor of Line3 failed\n");
        QTest::newRow("write")
            << "writeColour"
            << QByteArray("szegmens: fatal error: writing BorderColor of Line3 failed\n");
        QTest::newRow("text") << "writeText"
                              << QByteArray(
                                     "szegmens: fatal error: writing Text of Text1 failed\n");
    }
    void failedOperationEndsTheProgram() {
        QFETCH(QString, failing);
        QFETCH(QByteArray, message);
        QProcess child;
        // Starts this test program again. The two arguments make argc 3, which sends main() to
        // runFailingChild(). A separate process is needed because the failure ends the one it
        // happens in.
        child.start(QCoreApplication::applicationFilePath(), {"--failing-child", failing});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        // Only the end is compared, so lines that Qt or the platform print earlier do not matter.
        QVERIFY2(child.readAllStandardError().endsWith(message), qPrintable(message));
        // Empty output shows that the child did not get past the press to its "still running"
        // line.
        QCOMPARE(child.readAllStandardOutput(), QByteArray());
    }

private:
    // Holds a window only between init() and cleanup(), so it is gone before main() destroys the
    // application.
    std::unique_ptr<RecordingForm1> form;
};

// Returns what qExec() gives, which is 0 when no test failed, so the exit code tells the result.
int main(int argc, char* argv[]) {
    // Has to be set before a QApplication exists, since that is when the platform plugin is
    // chosen. A value already set is kept, and child processes inherit the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Decided before the application below is made: the child creates its own, and a process can
    // have only one at a time.
    if (argc == 3 && std::strcmp(argv[1], "--failing-child") == 0) {
        return runFailingChild(argv[2]);
    }
    QApplication app(argc, argv);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1.moc"
