// The icon, version and desktop name the program gives its QApplication,
// on the offscreen platform: the version shown as "1.00"; the desktop file
// name, which must be that of the desktop entry and the metainfo the build
// makes; the icon in every size and given to a window that is never
// painted; and every image of the Qt icon and of szegmens.ico, the
// 16-colour and 2-colour ones too, still showing its 7.
#include "programresources.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QWidget>

#include <vector>

namespace {

// A point of the icon's 16-unit grid: the middle of a segment, or of the
// panel where no segment is.
struct Probe {
    const char* name;
    double x;
    double y;
    bool lit;
};

// The icon shows a 7: a, b and c lit, the rest of the digit unlit.
const Probe kProbes[] = {
    {"a", 7, 3, true},
    {"b", 11, 5.5, true},
    {"c", 11, 10.5, true},
    {"d", 7, 13, false},
    {"e", 3, 10.5, false},
    {"f", 3, 5.5, false},
    {"g", 7, 8, false},
    {"tp", 14, 13, false},
    {"upper hole", 7, 5.5, false},
    {"lower hole", 7, 10.5, false},
};

bool looksLit(QRgb pixel) {
    return qAlpha(pixel) == 255 && qGreen(pixel) >= 200 && qRed(pixel) < 128 && qBlue(pixel) < 128;
}

bool looksUnlit(QRgb pixel) {
    return qAlpha(pixel) == 255 && qGreen(pixel) < 128;
}

// Every image of the ICO, in file order.
std::vector<QImage> icoImages() {
    QImageReader reader(QStringLiteral(SZEGMENS_ICO), "ico");
    std::vector<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i)) {
            break;
        }
        images.push_back(reader.read());
    }
    return images;
}

} // namespace

class TestProgramResources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versionIsShownWithTwoDecimals() { QCOMPARE(programVersion(), QStringLiteral("1.00")); }

    void applicationCarriesVersionIconAndDesktopName() {
        setUpApplication();
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.00"));
        // The desktop is given the name of the entry that the build makes
        // and installs, less ".desktop".
        QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"),
                 QFileInfo(QStringLiteral(SZEGMENS_DESKTOP_ENTRY)).fileName());
        // The icon comes once the window has drawn its first frame.
        QGuiApplication::setWindowIcon(QIcon());
        QWidget window;
        setIconAfterFirstFrame(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(QGuiApplication::windowIcon().availableSizes(),
                     programIcon().availableSizes());
    }

    // A window that is not painted (one started minimised) gets the icon
    // all the same.
    void iconComesForAWindowNeverPainted() {
        QGuiApplication::setWindowIcon(QIcon());
        QWidget window;
        setIconAfterFirstFrame(window);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::windowIcon().availableSizes(),
                                  programIcon().availableSizes(), 5000);
    }

    // The name the program gives the desktop is that of the entry and the
    // metainfo that it installs.
    void desktopFileNameHasItsEntry_data() {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("desktop entry") << QStringLiteral(".desktop");
        QTest::newRow("metainfo") << QStringLiteral(".metainfo.xml");
    }
    void desktopFileNameHasItsEntry() {
        QFETCH(QString, suffix);
        setUpApplication();
        const QString name = QGuiApplication::desktopFileName();
        QVERIFY(!name.isEmpty());
        const QString path = QStringLiteral(SZEGMENS_RESOURCES_DIR "/") + name + suffix;
        QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    void iconHasEverySize() {
        const QIcon icon = programIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(),
                 QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
    }

    // Each image, the small and the colour-reduced ones too, still reads as
    // a 7: the lit segments bright green, the others and the panel dark.
    void everyImageShowsASeven_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("roundedCorners");
        const QIcon icon = programIcon();
        for (const int size : {16, 32, 48}) {
            QTest::addRow("window icon %d px", size)
                << icon.pixmap(QSize(size, size)).toImage() << true;
        }
        const std::vector<QImage> ico = icoImages();
        QCOMPARE(ico.size(), std::size_t{3});
        QTest::newRow("ico 32 px, 2 colours") << ico[0] << false;
        QTest::newRow("ico 32 px, 16 colours") << ico[1] << true;
        QTest::newRow("ico 16 px, 16 colours") << ico[2] << true;
    }
    void everyImageShowsASeven() {
        QFETCH(QImage, image);
        QFETCH(bool, roundedCorners);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        const double scale = image.width() / 16.0;
        for (const Probe& probe : kProbes) {
            const QRgb pixel = image.pixel(int(probe.x * scale), int(probe.y * scale));
            QVERIFY2(probe.lit ? looksLit(pixel) : looksUnlit(pixel),
                     qPrintable(QStringLiteral("%1 is #%2")
                                    .arg(QString::fromUtf8(probe.name))
                                    .arg(pixel, 8, 16, QLatin1Char('0'))));
        }
        // The panel's corner: cut away (all but a trace of smoothing), or
        // filled in the 2-colour image.
        const int cornerAlpha = qAlpha(image.pixel(0, 0));
        QVERIFY2(roundedCorners ? cornerAlpha < 32 : cornerAlpha == 255,
                 qPrintable(QStringLiteral("corner alpha %1").arg(cornerAlpha)));
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TestProgramResources test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programresources.moc"
