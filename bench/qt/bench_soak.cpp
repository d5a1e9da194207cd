// Soak: many presses in process on the offscreen platform, the window
// checked against a model after every one, and the resident set compared
// between the start (after the first 1,000 presses) and the end.
//
//   bench_soak [--presses N]
//
// Each press is a QTest mouse click on a button picked by a fixed
// pseudo-random sequence, followed by the event processing that repaints.
// After every press the value box, every element's colour and every
// button's accessible description must match the model; every 1,000
// presses the window is also grabbed and every element's centre pixel
// compared, and the window must hold one value notification, the last
// (each press makes one and lets the one before go). Exits non-zero at the
// first mismatch.
#include "form1.h"
#include "offscreenbench.h"
#include "qtlayout.h"
#include "record.h"
#include "segmenttable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

using segments::kSegmentCount;

namespace {

long rssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

QString str(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[noreturn]] void mismatch(long press, const QString& what) {
    std::fprintf(stderr, "bench_soak: after press %ld: %s\n", press, qPrintable(what));
    std::exit(1);
}

} // namespace

int main(int argc, char* argv[]) {
    long presses = 100000;
    if (!offscreenbench::readPresses(argc, argv, "bench_soak", presses)) {
        return 2;
    }
    if (presses < 1000) {
        std::fprintf(stderr, "bench_soak: needs at least 1000 presses\n");
        return 2;
    }
    offscreenbench::preferOffscreenPlatform();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Form1 window;
    offscreenbench::showExposed(window, "bench_soak");

    std::array<QPushButton*, kSegmentCount> buttons{};
    for (std::size_t row = 0; row < kSegmentCount; ++row) {
        buttons[row] = window.findChild<QPushButton*>(str(segments::kSegmentTable[row].button));
    }
    auto* text1 = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    const QString lit = QString::fromUtf8(Form1::kLitDescription);
    const QString unlit = QString::fromUtf8(Form1::kUnlitDescription);

    std::array<bool, kSegmentCount> model{};
    int value = 0;
    std::uint32_t random = 12345;
    long rssAfter1000 = 0;
    long rssAfter10000 = -1;
    QElapsedTimer timer;
    timer.start();
    for (long press = 1; press <= presses; ++press) {
        random = random * 1664525U + 1013904223U;
        const std::size_t row = (random >> 16) % kSegmentCount;
        QTest::mouseClick(buttons[row], Qt::LeftButton);
        QApplication::processEvents();
        // What the program's event loop does once the press is handled:
        // delete what it let go with deleteLater() (the value notification
        // before), which processEvents() outside a loop leaves.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        model[row] = !model[row];
        value ^= 1 << row;
        if (text1->text() != QString::number(value)) {
            mismatch(
                press,
                QStringLiteral("the value box shows \"%1\", not %2").arg(text1->text()).arg(value));
        }
        for (std::size_t element = 0; element < kSegmentCount; ++element) {
            segments::Colour colour = 0;
            const segments::Colour expected = model[element] ? segments::kLit : segments::kUnlit;
            if (!window.readColour(element, colour) || colour != expected) {
                mismatch(press,
                         QStringLiteral("element %1 has colour %2").arg(element).arg(colour));
            }
            if (buttons[element]->accessibleDescription() != (model[element] ? lit : unlit)) {
                mismatch(press, QStringLiteral("button %1 is described as \"%2\"")
                                    .arg(element)
                                    .arg(buttons[element]->accessibleDescription()));
            }
        }
        if (press % 1000 == 0) {
            const qsizetype notifications =
                window.findChildren<QLabel*>(QString::fromLatin1(Form1::kValueNotificationName))
                    .size();
            if (notifications != 1) {
                mismatch(press, QStringLiteral("%1 value notifications, not 1").arg(notifications));
            }
            const QImage shot = window.grab().toImage();
            for (std::size_t element = 0; element < kSegmentCount; ++element) {
                const segments::Colour expected =
                    model[element] ? segments::kLit : segments::kUnlit;
                if (shot.pixel(qtlayout::elementCentre(element)) !=
                    Form1::toQColor(expected).rgb()) {
                    mismatch(
                        press,
                        QStringLiteral("element %1 is painted in the wrong colour").arg(element));
                }
            }
        }
        if (press == 1000) {
            rssAfter1000 = rssKb();
        } else if (press == 10000) {
            rssAfter10000 = rssKb();
        }
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const long rssEnd = rssKb();

    std::printf("soak: %ld presses on the offscreen platform, the model checked after every "
                "one (%.1f us per press)\n",
                presses, seconds * 1e6 / static_cast<double>(presses));
    std::printf("  RSS after 1,000 presses %ld kB, after 10,000 %ld kB, at the end %ld kB: "
                "%+ld kB from 1,000 to the end\n",
                rssAfter1000, rssAfter10000, rssEnd, rssEnd - rssAfter1000);
    benchrecord::record("qt.soak.presses", static_cast<double>(presses));
    benchrecord::record("qt.soak.rss_1000_kb", static_cast<double>(rssAfter1000));
    benchrecord::record("qt.soak.rss_10000_kb", static_cast<double>(rssAfter10000));
    benchrecord::record("qt.soak.rss_end_kb", static_cast<double>(rssEnd));
    return 0;
}
