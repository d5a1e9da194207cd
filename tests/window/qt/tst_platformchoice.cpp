// The platform the program asks Qt for, on a table of environments.
#include "platformchoice.h"

#include "environmenttable.h"

#include <QTest>

// Feeds a table of made-up environments to preferredPlatform and compares its answer with the
// platform string each row expects. Qt Test calls choice once for each row of choice_data, and
// choice wraps the row's NAME=VALUE entries in an EnvironmentTable, which it hands over as the
// lookup. An empty expected string means that no platform is asked for. The main macro creates no
// application object, so no display is needed to run the rows.
class TestPlatformChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choice_data() {
        QTest::addColumn<QStringList>("environment"); // NAME=VALUE each
        QTest::addColumn<QString>("platform");
        const QString x = QStringLiteral("DISPLAY=:0");
        const QString wayland = QStringLiteral("WAYLAND_DISPLAY=wayland-0");
        const QString waylandSession = QStringLiteral("XDG_SESSION_TYPE=wayland");
        const QString gnome = QStringLiteral("XDG_CURRENT_DESKTOP=GNOME");
        const QString xcbFirst = QStringLiteral("xcb;wayland");

        // The rows that expect "xcb;wayland" share three things: a GNOME entry in the desktop
        // list, a DISPLAY that is not empty, and no QT_QPA_PLATFORM with a value.
        QTest::newRow("GNOME on Wayland with Xwayland")
            << QStringList{gnome, waylandSession, wayland, x} << xcbFirst;
        QTest::newRow("GNOME, only DISPLAY") << QStringList{gnome, x} << xcbFirst;
        QTest::newRow("Ubuntu's GNOME")
            << QStringList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME", x} << xcbFirst;
        QTest::newRow("GNOME Classic")
            << QStringList{"XDG_CURRENT_DESKTOP=GNOME-Classic:GNOME", x} << xcbFirst;
        QTest::newRow("white space around the entries")
            << QStringList{"XDG_CURRENT_DESKTOP=ubuntu : GNOME\t", x} << xcbFirst;
        QTest::newRow("lower case") << QStringList{"XDG_CURRENT_DESKTOP=gnome", x} << xcbFirst;
        QTest::newRow("GNOME last of three")
            << QStringList{"XDG_CURRENT_DESKTOP=foo:bar:Gnome", x} << xcbFirst;
        QTest::newRow("user's Wayland holds")
            << QStringList{gnome, wayland, x, "QT_QPA_PLATFORM=wayland"} << QString();
        QTest::newRow("user's xcb holds")
            << QStringList{gnome, x, "QT_QPA_PLATFORM=xcb"} << QString();
        QTest::newRow("an empty choice is none")
            << QStringList{gnome, x, "QT_QPA_PLATFORM="} << xcbFirst;
        QTest::newRow("GNOME without Xwayland")
            << QStringList{gnome, waylandSession, wayland} << QString();
        QTest::newRow("GNOME, empty DISPLAY")
            << QStringList{gnome, wayland, "DISPLAY="} << QString();
        QTest::newRow("KDE") << QStringList{"XDG_CURRENT_DESKTOP=KDE", wayland, x} << QString();
        QTest::newRow("sway") << QStringList{"XDG_CURRENT_DESKTOP=sway", wayland, x} << QString();
        // Entries between colons count whole: "GNOME-Classic:GNOME" above has a GNOME entry, this
        // one has not. A plain search for the substring would take both this row and XGNOME below
        // for GNOME.
        QTest::newRow("GNOME-Flashback alone is not GNOME")
            << QStringList{"XDG_CURRENT_DESKTOP=GNOME-Flashback", x} << QString();
        QTest::newRow("GNOMEish") << QStringList{"XDG_CURRENT_DESKTOP=XGNOME", x} << QString();
        QTest::newRow("no desktop") << QStringList{x} << QString();
        QTest::newRow("nothing") << QStringList{} << QString();
    }
    void choice() {
        QFETCH(QStringList, environment);
        QFETCH(QString, platform);
        const EnvironmentTable lookup(environment);
        // QString's comparison treats null and empty alike, so the table's QString() matches an
        // empty string returned here.
        QCOMPARE(QString::fromStdString(preferredPlatform(lookup)), platform);
    }
};

QTEST_APPLESS_MAIN(TestPlatformChoice)

#include "tst_platformchoice.moc"
