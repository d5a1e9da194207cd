// Repaint area per press, in process on the offscreen platform.
//
//   bench_repaint [--presses N]
//
// Clicks the buttons (0, 3, 6, 1, 4, 7, 2, 5, …) with QTest and, through an
// event filter on Form1 and every control in it, adds up the area of each
// paint event that the press caused, per widget. The baseline is the whole
// client area, which is what a window that repaints itself on every change
// would paint.
#include "form1.h"
#include "offscreenbench.h"
#include "qtlayout.h"
#include "record.h"
#include "segmenttable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QTest>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Sums the rectangles of the region. QRegion holds them without overlap, so no pixel counts twice:
// a 10x10 square united with the same square moved 5 to the right gives 150, not 200. An empty
// region gives 0.
long long areaOf(const QRegion& region) {
    long long area = 0;
    for (const QRect& rect : region) {
        area += static_cast<long long>(rect.width()) * rect.height();
    }
    return area;
}

// Keeps every paint event's region, in Form1's coordinates, by widget.
class PaintRecorder : public QObject {
public:
    // The filter goes on the window and on the descendants that exist at this moment, at any
    // depth; a control created later would paint unrecorded.
    explicit PaintRecorder(QWidget* window)
        : window_(window) {
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }

    void clear() {
        byWidget.clear();
        all = QRegion();
        events = 0;
    }

    // Keyed by object name, so widgets that share a name, or have none, also share one entry.
    std::map<QString, QRegion> byWidget;
    QRegion all;
    int events = 0;

protected:
    // Runs before the widget handles its paint event and returns false, so the painting still goes
    // ahead.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            QRegion region = static_cast<QPaintEvent*>(event)->region();
            // A paint event's region is in the widget's own coordinates. A control at 40,10 in
            // Form1 that paints from its own 0,0 is recorded from 40,10; Form1's own region needs
            // no shift.
            if (widget != window_) {
                region.translate(widget->mapTo(window_, QPoint(0, 0)));
            }
            // Regions are united, not added up, so a pixel painted twice in one press counts once.
            byWidget[widget->objectName()] += region;
            all += region;
            ++events;
        }
        return false;
    }

private:
    QWidget* window_;
};

// Lets every repaint that is due happen.
void settle() {
    // Handling one round of events can post further ones, so it goes round three times, with a
    // short wait for what is due on a timer.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QTest::qWait(1);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    long presses = 800;
    if (!offscreenbench::readPresses(argc, argv, "bench_repaint", presses)) {
        return 2;
    }
    // Has to come before the QApplication, which picks its platform plugin as it is constructed.
    offscreenbench::preferOffscreenPlatform();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Form1 window;
    offscreenbench::showExposed(window, "bench_repaint");
    // The paints of the first showing are over before the recorder is attached.
    settle();

    PaintRecorder recorder(&window);
    long long element = 0, valueBox = 0, buttons = 0, total = 0, strayed = 0, strayedArea = 0;
    const QString text1 = QStringLiteral("Text1");
    const QString form1 = window.objectName();
    std::array<QPushButton*, segments::kSegmentCount> buttonOf{};
    // Row order ties each button to the element that Form1::elementRect gives for the same row.
    for (std::size_t row = 0; row < buttonOf.size(); ++row) {
        const std::string_view name = segments::kSegmentTable[row].button;
        buttonOf[row] = window.findChild<QPushButton*>(
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    for (long k = 0; k < presses; ++k) {
        // With eight rows, press 3 takes row 9 % 8 = 1, and any eight presses in a row take each
        // button once.
        const std::size_t row = static_cast<std::size_t>(k) * 3 % segments::kSegmentCount;
        recorder.clear();
        QTest::mouseClick(buttonOf[row], Qt::LeftButton);
        settle();

        // Form1 paints under every control that repaints, the controls
        // being see-through; beyond that, only the element's rectangle.
        const QRect allowed = Form1::elementRect(row);
        QRegion controls;
        for (const auto& [widget, region] : recorder.byWidget) {
            if (widget == text1) {
                valueBox += areaOf(region);
                controls += region;
            } else if (widget != form1) {
                buttons += areaOf(region);
                controls += region;
            }
        }
        // The lookup adds an empty region if Form1 painted nothing, which then counts as 0. The
        // controls' areas come off because they are already counted above.
        const QRegion surface = recorder.byWidget[form1] - controls;
        element += areaOf(surface & allowed);
        const long long outside = areaOf(surface - allowed);
        strayedArea += outside;
        strayed += outside > 0 ? 1 : 0;
        // Taken from the union of all widgets, so overlapping controls do not inflate it.
        total += areaOf(recorder.all);
    }

    const QRect client = qtlayout::toQRect(layout::kClient);
    const double whole = static_cast<double>(client.width()) * client.height();
    // A double, so the means below keep their fractions.
    const double n = presses;
    const QRect anElement = Form1::elementRect(0);
    std::printf("repaint area per press: %ld mouse presses on the offscreen platform; mean "
                "pixels painted per press\n",
                presses);
    std::printf("  all of it (union)                   %7.0f  = %.1f%% of the client area\n",
                total / n, 100.0 * (total / n) / whole);
    std::printf("    the element's rectangle           %7.0f  (a segment's: %dx%d)\n", element / n,
                anElement.width(), anElement.height());
    std::printf("    the value box Text1               %7.0f\n", valueBox / n);
    std::printf("    buttons (pressed; lost the focus) %7.0f\n", buttons / n);
    std::printf("  baseline: the whole client area     %7.0f  (%dx%d)\n", whole, client.width(),
                client.height());
    std::printf("  Form1 painted outside the element and the repainted controls: %lld px in "
                "%lld press(es)\n",
                strayedArea, strayed);
    benchrecord::record("qt.repaint.presses", n);
    benchrecord::record("qt.repaint.total_px", total / n);
    benchrecord::record("qt.repaint.element_px", element / n);
    benchrecord::record("qt.repaint.value_box_px", valueBox / n);
    benchrecord::record("qt.repaint.buttons_px", buttons / n);
    benchrecord::record("qt.repaint.client_px", whole);
    // The two strayed figures are sums over the run, not means per press.
    benchrecord::record("qt.repaint.strayed_px", static_cast<double>(strayedArea));
    benchrecord::record("qt.repaint.strayed_presses", static_cast<double>(strayed));
    // A single press that strayed is enough for exit status 1.
    return strayed == 0 ? 0 : 1;
}
