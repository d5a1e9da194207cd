// Form1 at QT_SCALE_FACTOR=2, offscreen: everything doubles, and stays
// where the layout puts it.
#include "form1.h"
#include "pointoutline.h"
#include "qtlayout.h"

#include <QApplication>
#include <QTest>

class TestForm1Scaled : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void grabIsTwiceTheClientArea() {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        QCOMPARE(shot.size(), QSize(608, 594));

        const QRgb unlit = Form1::toQColor(segments::kUnlit).rgb();
        const QRgb background = form.palette().color(QPalette::Window).rgb();
        for (const auto& segment : layout::kLines) {
            const QLine line = qtlayout::toQLine(segment);
            const QPoint mid = line.p1() + line.p2(); // twice the midpoint
            const bool horizontal = line.dy() == 0;
            const QPoint across = horizontal ? QPoint(0, 1) : QPoint(1, 0);
            const QPoint along = horizontal ? QPoint(1, 0) : QPoint(0, 1);
            // The band is 24 device pixels wide, centred on the doubled line.
            QCOMPARE(shot.pixel(mid - 12 * across), unlit);
            QCOMPARE(shot.pixel(mid + 11 * across), unlit);
            QCOMPARE(shot.pixel(mid - 13 * across), background);
            QCOMPARE(shot.pixel(mid + 12 * across), background);
            // And 112 device pixels long.
            QCOMPARE(shot.pixel(mid - 56 * along), unlit);
            QCOMPARE(shot.pixel(mid + 55 * along), unlit);
            QCOMPARE(shot.pixel(mid - 57 * along), background);
            QCOMPARE(shot.pixel(mid + 56 * along), background);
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
