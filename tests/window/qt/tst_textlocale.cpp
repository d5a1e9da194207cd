// The locale variable the program sets to C.UTF-8 before Qt starts, on a
// table of environments.
#include "textlocale.h"

#include "environmenttable.h"

#include <QTest>

class TestTextLocale : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void variable_data() {
        QTest::addColumn<QStringList>("environment"); // NAME=VALUE each
        QTest::addColumn<QString>("variable");
        const QString ctype = QStringLiteral("LC_CTYPE");
        const QString all = QStringLiteral("LC_ALL");

        QTest::newRow("nothing: the POSIX locale") << QStringList{} << ctype;
        QTest::newRow("empty variables are not set")
            << QStringList{"LC_ALL=", "LC_CTYPE=", "LANG="} << ctype;
        QTest::newRow("LANG=C") << QStringList{"LANG=C"} << ctype;
        QTest::newRow("LANG=POSIX") << QStringList{"LANG=POSIX"} << ctype;
        QTest::newRow("other categories leave the text C")
            << QStringList{"LC_MESSAGES=hu_HU.UTF-8", "LC_NUMERIC=hu_HU.UTF-8"} << ctype;
        QTest::newRow("LC_ALL=C overrides everything")
            << QStringList{"LC_ALL=C", "LANG=C.UTF-8", "LC_CTYPE=C.UTF-8"} << all;
        QTest::newRow("LC_ALL=POSIX") << QStringList{"LC_ALL=POSIX"} << all;
        QTest::newRow("LC_CTYPE=C over a UTF-8 LANG")
            << QStringList{"LC_CTYPE=C", "LANG=hu_HU.UTF-8"} << ctype;
        QTest::newRow("LANG=C.UTF-8") << QStringList{"LANG=C.UTF-8"} << QString();
        QTest::newRow("LANG=hu_HU.UTF-8") << QStringList{"LANG=hu_HU.UTF-8"} << QString();
        QTest::newRow("LC_CTYPE=C.UTF-8 over LANG=C")
            << QStringList{"LC_CTYPE=C.UTF-8", "LANG=C"} << QString();
        QTest::newRow("LC_ALL=C.UTF-8 over LC_CTYPE=C")
            << QStringList{"LC_ALL=C.UTF-8", "LC_CTYPE=C"} << QString();
        QTest::newRow("a locale of another character set is the user's")
            << QStringList{"LANG=hu_HU.ISO-8859-2"} << QString();
        QTest::newRow("C as a prefix is another locale") << QStringList{"LANG=Cx"} << QString();
    }
    void variable() {
        QFETCH(QStringList, environment);
        QFETCH(QString, variable);
        const EnvironmentTable lookup(environment);
        QCOMPARE(QString::fromStdString(textLocaleVariable(lookup)), variable);
    }
};

QTEST_APPLESS_MAIN(TestTextLocale)

#include "tst_textlocale.moc"
