// Form1 at QT_SCALE_FACTOR=2, offscreen: everything doubles, and stays
// where the layout puts it.
#include "form1.h"
#include "pointoutline.h"
#include "qtlayout.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

class TestForm1Scaled : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void grabIsTwiceTheClientArea() {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        QCOMPARE(shot.size(), qtlayout::toQRect(layout::kClient).size() * 2);

        const QRgb unlit = Form1::toQColor(segments::kUnlit).rgb();
        const QRgb background = form.palette().color(QPalette::Window).rgb();
        for (const auto& segment : layout::kLines) {
            const QLine line = qtlayout::toQLine(segment);
            const QPoint mid = line.p1() + line.p2(); // twice the midpoint
            const bool horizontal = line.dy() == 0;
            const QPoint across = horizontal ? QPoint(0, 1) : QPoint(1, 0);
            const QPoint along = horizontal ? QPoint(1, 0) : QPoint(0, 1);
            // The band is twice the pen wide in device pixels, centred on
            // the doubled line: half of it, one pen, on either side.
            const int pen = layout::kLinePenWidth;
            QCOMPARE(shot.pixel(mid - pen * across), unlit);
            QCOMPARE(shot.pixel(mid + (pen - 1) * across), unlit);
            QCOMPARE(shot.pixel(mid - (pen + 1) * across), background);
            QCOMPARE(shot.pixel(mid + pen * across), background);
            // And twice the line long: its length on either side.
            const int length = std::abs(line.dx() + line.dy());
            QCOMPARE(shot.pixel(mid - length * along), unlit);
            QCOMPARE(shot.pixel(mid + (length - 1) * along), unlit);
            QCOMPARE(shot.pixel(mid - (length + 1) * along), background);
            QCOMPARE(shot.pixel(mid + length * along), background);
        }
        QCOMPARE(shot.pixel(2 * qtlayout::toQRect(layout::kShape1).center()), unlit);
        const QString fault =
            pointOutlineFault(shot, 2, form.palette().color(QPalette::WindowText));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TestForm1Scaled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1_scaled.moc"
