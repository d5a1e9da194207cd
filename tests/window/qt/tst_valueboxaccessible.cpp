// What assistive technology reads of the value box (ValueBoxAccessible), on
// the offscreen platform: an editable text named by its label; every text
// query, by every boundary type, at every offset of five texts and just
// outside them, each under a deadline of two seconds; its one attribute run
// at every offset; the characters' rectangles; editing through the
// editable text interface.
#include "form1.h"
#include "texts.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Ends the test process if the call it guards has not returned within two
// seconds: a query that never returns would otherwise hold the test until
// ctest's own limit, and say nothing about which query it was.
class Deadline {
public:
    // The two seconds start with construction, so the guard has to be declared right before the
    // call it watches and in the same scope.
    explicit Deadline(QString what)
        : what_(std::move(what))
        , watcher_([this] { watch(); }) {}
    ~Deadline() {
        {
            // Setting the flag under the mutex keeps it from changing between the watcher's test
            // of it and its going to sleep, when the notification would be missed. The inner block
            // frees the mutex before the notification, so the woken watcher can take it at once.
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        returned_.notify_one();
        // The watcher uses the members, so it must have ended before they are destroyed;
        // destroying a std::thread that is still joinable would also terminate the process.
        watcher_.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate sees to spurious wake-ups and to a call that returned before the watcher
        // got here: with done_ already true there is no wait. The result is false only if done_ is
        // still false when the time is up.
        if (!returned_.wait_for(lock, std::chrono::seconds(2), [this] { return done_; })) {
            std::fprintf(stderr, "FAIL! %s did not return within 2 s\n", qPrintable(what_));
            std::fflush(stderr);
            // The guarded call still occupies the other thread, so nothing can be unwound. _Exit
            // leaves without running destructors or exit handlers, which might touch objects that
            // thread is using; hence the explicit flush before it.
            std::_Exit(EXIT_FAILURE);
        }
    }

    QString what_;
    std::mutex mutex_;
    std::condition_variable returned_;
    // Read and written only with mutex_ held once the watcher runs.
    bool done_ = false;
    // Must stay the last member: members are initialised in order of declaration, and the thread
    // uses all those above as soon as it starts.
    std::thread watcher_;
};

// A piece of text and its range, end exclusive: "cd" in "ab cd. ef" is (3, 5). An offset outside
// the text is expected to give an empty text and (-1, -1).
struct Answer {
    QString text;
    int start;
    int end;
};

bool operator==(const Answer& a, const Answer& b) {
    return a.text == b.text && a.start == b.start && a.end == b.end;
}

QString describe(const Answer& answer) {
    return QStringLiteral("\"%1\" (%2, %3)").arg(answer.text).arg(answer.start).arg(answer.end);
}

enum class Side { Before, At, After };

const char* sideName(Side side) {
    return side == Side::Before ? "before" : side == Side::At ? "at" : "after";
}

// Puts one query to the interface under a Deadline, which ends as the function returns. The
// message is put together before the guard exists, so the text() and characterCount() calls in it
// are not timed.
Answer ask(QAccessibleTextInterface* text, Side side, int offset,
           QAccessible::TextBoundaryType type) {
    const Deadline deadline(QStringLiteral("the text %1 offset %2, boundary type %3 (\"%4\")")
                                .arg(QString::fromLatin1(sideName(side)))
                                .arg(offset)
                                .arg(type)
                                .arg(text->text(0, text->characterCount())));
    // No expected answer contains -7, so a query that leaves start or end unwritten shows up as a
    // mismatch.
    Answer answer{{}, -7, -7};
    if (side == Side::Before) {
        answer.text = text->textBeforeOffset(offset, type, &answer.start, &answer.end);
    } else if (side == Side::At) {
        answer.text = text->textAtOffset(offset, type, &answer.start, &answer.end);
    } else {
        answer.text = text->textAfterOffset(offset, type, &answer.start, &answer.end);
    }
    return answer;
}

// What the box should answer, from the pieces its text is cut into: at an
// offset, the piece that holds it (at the end of the text, for anything
// but a line, nothing); before and after it, the pieces next to that one.
// With no such piece: empty, at the start of the text before, at its end
// after.
Answer expected(const QStringList& pieces, bool line, Side side, int offset) {
    // The pieces must cover the whole text in order without gaps, since offsets are worked out
    // from their lengths alone. The offset must lie from 0 to the length.
    const QString text = pieces.join(QString());
    const int length = static_cast<int>(text.size());
    int index = 0;
    int start = 0;
    // An offset on a border belongs to the piece that begins there, hence <=. With "ab", " ",
    // "cd", ". ", "ef" and offset 3, the first two pieces end at 2 and 3 and are passed, leaving
    // index 2 and start 3, which is "cd". At the end of the text index equals the number of
    // pieces.
    while (index < pieces.size() && start + pieces[index].size() <= offset) {
        start += static_cast<int>(pieces[index].size());
        ++index;
    }
    // Going back to the first piece is right because a line type has at most one piece here. Empty
    // text is left out, as it has no piece to go back to.
    if (line && length > 0 && offset == length) {
        index = 0; // the caret at the end of a line is on it
        start = 0;
    }
    // At the end of the text index is one past the last piece, so this gives the last one: "12" by
    // word at offset 2 answers "12" (0, 2).
    if (side == Side::Before) {
        if (index == 0) {
            return {{}, 0, 0};
        }
        const QString& piece = pieces[index - 1];
        return {piece, start - static_cast<int>(piece.size()), start};
    }
    if (side == Side::After) {
        // Has to come before pieces[index] is read below, as index may already be past the last
        // piece.
        if (index >= pieces.size()) {
            return {{}, length, length};
        }
        start += static_cast<int>(pieces[index].size());
        ++index;
    }
    // Reached by At, and by After once it has moved on one piece. In "ab cd. ef" by word, At
    // offset 8 gives "ef" (7, 9), while After steps past "ef" and ends here with nothing at (9,
    // 9).
    if (index >= pieces.size()) {
        return {{}, length, length};
    }
    return {pieces[index], start, start + static_cast<int>(pieces[index].size())};
}

} // namespace

// Every test function and data row works on its own Form1: init builds and shows it and looks up
// the interfaces, and cleanup destroys it. The tests change the text through the box and read it
// through the interface, or the other way round, so that the two are checked against each other.
class TestValueBoxAccessible : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // If a check fails here, Qt Test does not run the test function, so the tests use the pointers
    // without checking them again.
    void init() {
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        box = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(box);
        accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible);
        text = accessible->textInterface();
        QVERIFY(text);
    }
    // Destroys the box along with the form; box, accessible and text must not be used again until
    // init has set them anew.
    void cleanup() { form.reset(); }

    void isAnEditableTextNamedByItsLabel() {
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(texts::kLabelText));
        QVERIFY(accessible->state().editable);
        QVERIFY(accessible->state().focusable);
        QVERIFY(accessible->editableTextInterface());
        box->setText(QStringLiteral("130"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("130"));
    }

    // Every boundary type at every offset of each text, and just outside.
    void boundaries_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("pieces");
        // The pieces serve as both input and answer: joined they are the text put into the box,
        // and cut up they are what the boundary type should yield. An empty list stands for an
        // empty text.
        struct Row {
            const char* name;
            QAccessible::TextBoundaryType type;
            QStringList pieces;
        };
        const QString sentence = QStringLiteral("ab cd. ef");
        // Spaces and punctuation are pieces too, such as ". " between "cd" and "ef" by word; left
        // out, they would be missing from the joined text and shift the offsets after them.
        const Row rows[] = {
            {"empty, character", QAccessible::CharBoundary, {}},
            {"empty, word", QAccessible::WordBoundary, {}},
            {"empty, sentence", QAccessible::SentenceBoundary, {}},
            {"empty, line", QAccessible::LineBoundary, {}},
            {"empty, paragraph", QAccessible::ParagraphBoundary, {}},
            {"empty, none", QAccessible::NoBoundary, {}},
            {"4, character", QAccessible::CharBoundary, {"4"}},
            {"4, word", QAccessible::WordBoundary, {"4"}},
            {"4, sentence", QAccessible::SentenceBoundary, {"4"}},
            {"4, line", QAccessible::LineBoundary, {"4"}},
            {"4, paragraph", QAccessible::ParagraphBoundary, {"4"}},
            {"4, none", QAccessible::NoBoundary, {"4"}},
            {"12, character", QAccessible::CharBoundary, {"1", "2"}},
            {"12, word", QAccessible::WordBoundary, {"12"}},
            {"12, sentence", QAccessible::SentenceBoundary, {"12"}},
            {"12, line", QAccessible::LineBoundary, {"12"}},
            {"12, paragraph", QAccessible::ParagraphBoundary, {"12"}},
            {"12, none", QAccessible::NoBoundary, {"12"}},
            {"255, character", QAccessible::CharBoundary, {"2", "5", "5"}},
            {"255, word", QAccessible::WordBoundary, {"255"}},
            {"255, sentence", QAccessible::SentenceBoundary, {"255"}},
            {"255, line", QAccessible::LineBoundary, {"255"}},
            {"255, paragraph", QAccessible::ParagraphBoundary, {"255"}},
            {"255, none", QAccessible::NoBoundary, {"255"}},
            {"typed, character",
             QAccessible::CharBoundary,
             {"a", "b", " ", "c", "d", ".", " ", "e", "f"}},
            {"typed, word", QAccessible::WordBoundary, {"ab", " ", "cd", ". ", "ef"}},
            {"typed, sentence", QAccessible::SentenceBoundary, {sentence}},
            {"typed, line", QAccessible::LineBoundary, {sentence}},
            {"typed, paragraph", QAccessible::ParagraphBoundary, {sentence}},
            {"typed, none", QAccessible::NoBoundary, {sentence}},
            // A sentence ends where the next begins with a capital.
            {"two sentences, sentence", QAccessible::SentenceBoundary, {"Ab. ", "Cd"}},
            {"two sentences, word", QAccessible::WordBoundary, {"Ab", ". ", "Cd"}},
        };
        for (const Row& row : rows) {
            QTest::newRow(row.name) << int(row.type) << row.pieces;
        }
    }
    void boundaries() {
        QFETCH(int, type);
        QFETCH(QStringList, pieces);
        const auto boundary = static_cast<QAccessible::TextBoundaryType>(type);
        const QString shown = pieces.join(QString());
        const int length = static_cast<int>(shown.size());
        box->setText(shown);
        // These three types take the box's whole text as one piece, and at its end they still
        // answer with that piece; the others answer with nothing there.
        const bool line = boundary == QAccessible::LineBoundary ||
                          boundary == QAccessible::ParagraphBoundary ||
                          boundary == QAccessible::NoBoundary;
        const auto check = [&](Side side, int offset, int asked, const Answer& want) {
            const Answer got = ask(text, side, asked, boundary);
            return got == want ? QString()
                               : QStringLiteral("%1 offset %2 (asked as %3): %4, not %5")
                                     .arg(QString::fromLatin1(sideName(side)))
                                     .arg(offset)
                                     .arg(asked)
                                     .arg(describe(got), describe(want));
        };
        for (const Side side : {Side::Before, Side::At, Side::After}) {
            for (int offset = 0; offset <= length; ++offset) {
                const QString wrong =
                    check(side, offset, offset, expected(pieces, line, side, offset));
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            }
            // The negative example is -3 because -1 and -2 have meanings of their own, checked
            // below. The length itself is a valid offset, so the first one outside is length + 1.
            for (const int outside : {-3, length + 1, length + 2}) {
                const QString wrong = check(side, outside, outside, Answer{{}, -1, -1});
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            }
        }
        // The caret's stand-in, and at the end the end's, answer alike.
        for (const Side side : {Side::Before, Side::At, Side::After}) {
            for (int offset = 0; offset <= length; ++offset) {
                // Asking for -2 must now answer as the caret's offset does: in "12" by character
                // with the caret at 1, At gives "2" (1, 2).
                box->setCursorPosition(offset);
                const Answer want = expected(pieces, line, side, offset);
                QString wrong = check(side, offset, -2, want);
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
                // -1 means the end of the text wherever the caret is, so only the answer for that
                // offset can be compared with it.
                if (offset == length) {
                    wrong = check(side, offset, -1, want);
                    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
                }
            }
        }
    }

    // One run of attributes over the whole text, holding every offset.
    void attributeRun_data() {
        QTest::addColumn<QString>("shown");
        for (const char* shown : {"", "4", "12", "255", "ab cd. ef"}) {
            QTest::newRow(shown) << QString::fromLatin1(shown);
        }
    }
    void attributeRun() {
        QFETCH(QString, shown);
        box->setText(shown);
        const int length = static_cast<int>(shown.size());
        for (int offset = 0; offset <= length; ++offset) {
            int start = -7;
            int end = -7;
            // Only the range is checked; the attribute string returned is ignored.
            text->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, length);
            // The end is exclusive, so the text's length is the one offset allowed to lie on it.
            // For an empty text that is offset 0 with the range (0, 0).
            QVERIFY(offset < end || offset == length);
        }
        for (const int outside : {-3, length + 1}) {
            int start = -7;
            int end = -7;
            text->attributes(outside, &start, &end);
            QCOMPARE(start, -1);
            QCOMPARE(end, -1);
        }
    }

    // Each character's rectangle lies where the box itself finds that
    // character, wherever the caret is.
    void characterRectangles() {
        box->setText(QStringLiteral("ab cd. ef"));
        // The caret at the start, in the middle and at the end of the nine characters.
        for (const int caret : {0, 4, 9}) {
            box->setCursorPosition(caret);
            for (int offset = 0; offset < 9; ++offset) {
                const QRect rect = text->characterRect(offset);
                QVERIFY(!rect.isEmpty());
                // characterRect answers in screen coordinates, so the box's own rectangle is moved
                // there before the two are compared.
                QVERIFY2(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()).contains(rect),
                         qPrintable(QStringLiteral("%1,%2 %3x%4")
                                        .arg(rect.x())
                                        .arg(rect.y())
                                        .arg(rect.width())
                                        .arg(rect.height())));
                // One pixel in from the left edge, at half height: a lookup that rounds to the
                // nearest gap between characters still finds this offset, where a point further
                // right could give the next one.
                const QPoint leftEdge(rect.left() + 1, rect.center().y());
                QCOMPARE(text->offsetAtPoint(leftEdge), offset);
            }
            // Offset 9 is the end of the text, where there is no character and so a null
            // rectangle.
            QCOMPARE(text->characterRect(9), QRect());
        }
    }

    // Each step starts from the text the one before left, so their order matters. Ranges exclude
    // their end: replacing 0 to 1 in "127" takes out just the "1", and deleting 0 to 3 from "ab
    // 27" takes out "ab ".
    void editing() {
        auto* editable = accessible->editableTextInterface();
        box->setText(QStringLiteral("12"));
        editable->insertText(2, QStringLiteral("7"));
        QCOMPARE(box->text(), QStringLiteral("127"));
        editable->replaceText(0, 1, QStringLiteral("ab "));
        QCOMPARE(box->text(), QStringLiteral("ab 27"));
        editable->deleteText(0, 3);
        QCOMPARE(box->text(), QStringLiteral("27"));
        accessible->setText(QAccessible::Value, QStringLiteral("6"));
        QCOMPARE(box->text(), QStringLiteral("6"));
        box->setText(QStringLiteral("255"));
        text->setSelection(0, 1, 3);
        QCOMPARE(text->selectionCount(), 1);
        int start = -7;
        int end = -7;
        text->selection(0, &start, &end);
        QCOMPARE(start, 1);
        QCOMPARE(end, 3);
        // Drops the selection but not the selected characters: the checks below still find "55" at
        // 1 to 3 and a count of three.
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
        text->setCursorPosition(1);
        QCOMPARE(text->cursorPosition(), 1);
        QCOMPARE(text->text(1, 3), QStringLiteral("55"));
        QCOMPARE(text->characterCount(), 3);
    }

private:
    // Owns the window; the three pointers below belong to its text box and are valid only while it
    // lives.
    std::unique_ptr<Form1> form;
    QLineEdit* box = nullptr;
    QAccessibleInterface* accessible = nullptr;
    QAccessibleTextInterface* text = nullptr;
};

int main(int argc, char* argv[]) {
    // QApplication reads the variable when it is constructed, so the default has to be set before
    // that. A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TestValueBoxAccessible test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_valueboxaccessible.moc"
