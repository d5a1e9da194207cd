// The locale the program gives itself before Qt starts, on a table of
// environments, through the C library itself: each row sets the
// environment, runs chooseTextLocale(), then loads the locale from the
// environment as Qt does and checks every category. The text (LC_CTYPE) is
// UTF-8, C.UTF-8 where the user's was not; every other category is what the
// user chose for it, or "C" where that locale is not installed; the whole
// locale loads; and the process's own locale is left as it was. Beyond C,
// POSIX and C.UTF-8, rows take a UTF-8 locale and one of another character
// set, which the `test_locales` fixture makes for the build (CMakeLists.txt
// beside this names them); a row whose locale does not load fails, saying
// so.
#include "textlocale.h"

#include <QTest>

#include <langinfo.h>

#include <clocale>
#include <cstdlib>

namespace {

// Every category, LC_CTYPE first.
struct Category {
    int id;
    const char* variable;
};
constexpr Category kCategories[] = {
    {LC_CTYPE, "LC_CTYPE"},
    {LC_NUMERIC, "LC_NUMERIC"},
    {LC_TIME, "LC_TIME"},
    {LC_COLLATE, "LC_COLLATE"},
    {LC_MONETARY, "LC_MONETARY"},
    {LC_MESSAGES, "LC_MESSAGES"},
    {LC_PAPER, "LC_PAPER"},
    {LC_NAME, "LC_NAME"},
    {LC_ADDRESS, "LC_ADDRESS"},
    {LC_TELEPHONE, "LC_TELEPHONE"},
    {LC_MEASUREMENT, "LC_MEASUREMENT"},
    {LC_IDENTIFICATION, "LC_IDENTIFICATION"},
};

void clearLocaleVariables() {
    unsetenv("LANG");
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    for (const Category& category : kCategories) {
        unsetenv(category.variable);
    }
}

// LC_CTYPE=ctype, every other category `others` but for the exceptions
// (CATEGORY=LOCALE each).
QStringList categories(const QString& ctype, const QString& others,
                       const QStringList& exceptions = {}) {
    QStringList result;
    for (const Category& category : kCategories) {
        const QString name = QString::fromLatin1(category.variable);
        QString locale = category.id == LC_CTYPE ? ctype : others;
        for (const QString& exception : exceptions) {
            if (exception.startsWith(name + QLatin1Char('='))) {
                locale = exception.mid(name.size() + 1);
            }
        }
        result << name + QLatin1Char('=') + locale;
    }
    return result;
}

bool codesetIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "utf8") == 0;
}

// The locales beyond C, POSIX and C.UTF-8 that rows take, one UTF-8 and
// one of another character set, named in these variables, made for the
// build by the `test_locales` fixture into the folder LOCPATH names.
constexpr char kUtf8Variable[] = "SZEGMENS_UTF8_LOCALE";
constexpr char kOtherCharsetVariable[] = "SZEGMENS_OTHER_CHARSET_LOCALE";

QString testLocale(const char* variable) {
    return QString::fromLocal8Bit(qgetenv(variable));
}

// Why the test locale that `variable` names cannot serve its rows; empty
// where it loads and its text is UTF-8 or not as the variable says.
QByteArray unusable(const QByteArray& variable) {
    const QByteArray locale = qgetenv(variable.constData());
    if (locale.isEmpty()) {
        return variable + " is not set: ctest sets it, and LOCPATH, for the test_locales fixture";
    }
    QByteArray why;
    if (std::setlocale(LC_ALL, locale.constData()) == nullptr) {
        why = locale + " does not load from LOCPATH=" + qgetenv("LOCPATH") +
              ", where the test_locales fixture makes it";
    } else if (codesetIsUtf8() != (variable == kUtf8Variable)) {
        why = locale + "'s text is " + nl_langinfo(CODESET);
    }
    std::setlocale(LC_ALL, "C");
    return why;
}

} // namespace

class TestTextLocale : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { clearLocaleVariables(); }
    void cleanup() {
        clearLocaleVariables();
        std::setlocale(LC_ALL, "C");
    }

    void locale_data() {
        QTest::addColumn<QStringList>("environment"); // NAME=VALUE each
        QTest::addColumn<QStringList>("expected");    // CATEGORY=LOCALE each
        QTest::addColumn<QByteArray>("needs");        // the test locale's variable, if any
        const QString c = QStringLiteral("C");
        const QString utf8 = QStringLiteral("C.UTF-8");
        // Every system has none of these.
        const QString missing = QStringLiteral("xx_XX.UTF-8");
        const QString installed = testLocale(kUtf8Variable);
        const QString otherCharset = testLocale(kOtherCharsetVariable);

        QTest::newRow("nothing: the POSIX locale")
            << QStringList{} << categories(utf8, c) << QByteArray();
        QTest::newRow("empty variables are not set")
            << QStringList{"LC_ALL=", "LC_CTYPE=", "LANG="} << categories(utf8, c) << QByteArray();
        QTest::newRow("LANG=C") << QStringList{"LANG=C"} << categories(utf8, c) << QByteArray();
        QTest::newRow("LANG=POSIX")
            << QStringList{"LANG=POSIX"} << categories(utf8, c) << QByteArray();
        QTest::newRow("other categories keep the user's")
            << QStringList{"LC_MESSAGES=C.UTF-8", "LC_NUMERIC=C.UTF-8"}
            << categories(utf8, c, {"LC_MESSAGES=C.UTF-8", "LC_NUMERIC=C.UTF-8"}) << QByteArray();
        QTest::newRow("LC_ALL=C overrides everything")
            << QStringList{"LC_ALL=C", "LANG=C.UTF-8", "LC_CTYPE=C.UTF-8", "LC_TIME=C.UTF-8"}
            << categories(utf8, c) << QByteArray();
        QTest::newRow("LC_ALL=POSIX")
            << QStringList{"LC_ALL=POSIX"} << categories(utf8, c) << QByteArray();
        QTest::newRow("LC_CTYPE=C over LANG=C.UTF-8")
            << QStringList{"LC_CTYPE=C", "LANG=C.UTF-8"} << categories(utf8, utf8) << QByteArray();
        QTest::newRow("LANG=C.UTF-8")
            << QStringList{"LANG=C.UTF-8"} << categories(utf8, utf8) << QByteArray();
        QTest::newRow("LC_CTYPE=C.UTF-8 over LANG=C")
            << QStringList{"LC_CTYPE=C.UTF-8", "LANG=C"} << categories(utf8, c) << QByteArray();
        QTest::newRow("LC_ALL=C.UTF-8 over LC_CTYPE=C")
            << QStringList{"LC_ALL=C.UTF-8", "LC_CTYPE=C", "LC_TIME=C"} << categories(utf8, utf8)
            << QByteArray();
        QTest::newRow("a UTF-8 LANG that is not installed")
            << QStringList{"LANG=" + missing} << categories(utf8, c) << QByteArray();
        QTest::newRow("C as a prefix: another locale, not installed")
            << QStringList{"LANG=Cx"} << categories(utf8, c) << QByteArray();
        QTest::newRow("a LANG not installed, a category that is")
            << QStringList{"LANG=" + missing, "LC_TIME=C.UTF-8"}
            << categories(utf8, c, {"LC_TIME=C.UTF-8"}) << QByteArray();
        QTest::newRow("LC_ALL not installed") << QStringList{"LC_ALL=" + missing, "LANG=C.UTF-8"}
                                              << categories(utf8, c) << QByteArray();
        QTest::newRow("another category not installed")
            << QStringList{"LANG=C.UTF-8", "LC_COLLATE=" + missing}
            << categories(utf8, utf8, {"LC_COLLATE=C"}) << QByteArray();
        QTest::newRow("the text's locale not installed")
            << QStringList{"LANG=C.UTF-8", "LC_CTYPE=" + missing} << categories(utf8, utf8)
            << QByteArray();
        QTest::newRow("an installed UTF-8 LANG")
            << QStringList{"LANG=" + installed} << categories(installed, installed)
            << QByteArray(kUtf8Variable);
        QTest::newRow("an installed UTF-8 LANG, another category not installed")
            << QStringList{"LANG=" + installed, "LC_COLLATE=" + missing}
            << categories(installed, installed, {"LC_COLLATE=C"}) << QByteArray(kUtf8Variable);
        QTest::newRow("LC_CTYPE=C over an installed UTF-8 LANG")
            << QStringList{"LC_CTYPE=C", "LANG=" + installed} << categories(utf8, installed)
            << QByteArray(kUtf8Variable);
        QTest::newRow("LC_ALL=C over an installed UTF-8 LC_MESSAGES")
            << QStringList{"LC_ALL=C", "LC_MESSAGES=" + installed} << categories(utf8, c)
            << QByteArray(kUtf8Variable);
        QTest::newRow("an installed locale of another character set")
            << QStringList{"LANG=" + otherCharset} << categories(utf8, otherCharset)
            << QByteArray(kOtherCharsetVariable);
        QTest::newRow("LC_ALL of another character set over LANG=C.UTF-8")
            << QStringList{"LC_ALL=" + otherCharset, "LANG=C.UTF-8", "LC_TIME=C.UTF-8"}
            << categories(utf8, otherCharset) << QByteArray(kOtherCharsetVariable);
    }
    void locale() {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, expected);
        QFETCH(QByteArray, needs);
        if (!needs.isEmpty()) {
            const QByteArray why = unusable(needs);
            QVERIFY2(why.isEmpty(), why.constData());
        }
        for (const QString& entry : environment) {
            const auto equals = entry.indexOf(QLatin1Char('='));
            QVERIFY(setenv(entry.left(equals).toLocal8Bit().constData(),
                           entry.mid(equals + 1).toLocal8Bit().constData(), 1) == 0);
        }
        QCOMPARE(QByteArray(std::setlocale(LC_ALL, nullptr)), QByteArray("C"));

        chooseTextLocale();

        QCOMPARE(QByteArray(std::setlocale(LC_ALL, nullptr)), QByteArray("C"));
        QVERIFY2(std::setlocale(LC_ALL, "") != nullptr, "the locale does not load");
        QVERIFY2(codesetIsUtf8(), nl_langinfo(CODESET));
        QStringList taken;
        for (const Category& category : kCategories) {
            taken << QString::fromLatin1(category.variable) + QLatin1Char('=') +
                         QString::fromLatin1(std::setlocale(category.id, nullptr));
        }
        QCOMPARE(taken, expected);
    }
};

QTEST_APPLESS_MAIN(TestTextLocale)

#include "tst_textlocale.moc"
