#include "valueboxaccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

// Qt's offsets that stand for a place rather than name one.
constexpr int kCaretOffset = -2;
constexpr int kEndOffset = -1;

bool isWholeLine(QAccessible::TextBoundaryType type) {
    return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary ||
           type == QAccessible::NoBoundary;
}

// Where `text` is cut into pieces of `type`: its start, every cut between
// and its end, in order. Characters are graphemes. Words and sentences are
// cut where one starts or ends, so that the stretches between them (spaces,
// punctuation) are pieces too. A line is the whole text.
std::vector<int> cuts(const QString& text, QAccessible::TextBoundaryType type) {
    const int length = static_cast<int>(text.size());
    std::vector<int> at{0};
    if (length == 0) {
        return at;
    }
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    if (type == QAccessible::WordBoundary) {
        finderType = QTextBoundaryFinder::Word;
    } else if (type == QAccessible::SentenceBoundary) {
        finderType = QTextBoundaryFinder::Sentence;
    } else if (type != QAccessible::CharBoundary) {
        at.push_back(length);
        return at;
    }
    QTextBoundaryFinder finder(finderType, text);
    // One pass: each step moves forward, and the step past the end gives -1.
    for (qsizetype position = finder.toNextBoundary(); position > at.back() && position < length;
         position = finder.toNextBoundary()) {
        const auto itemEdge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
        if (finderType == QTextBoundaryFinder::Grapheme || (finder.boundaryReasons() & itemEdge)) {
            at.push_back(static_cast<int>(position));
        }
    }
    at.push_back(length);
    return at;
}

} // namespace

ValueBoxAccessible::ValueBoxAccessible(QLineEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* ValueBoxAccessible::box() const {
    return static_cast<QLineEdit*>(widget());
}

void* ValueBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString ValueBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value && !box()->text().isEmpty()) {
        return box()->text();
    }
    return QAccessibleWidget::text(t);
}

void ValueBoxAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value) {
        box()->setText(text);
        return;
    }
    QAccessibleWidget::setText(t, text);
}

QAccessible::State ValueBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (box()->isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    state.selectableText = true;
    return state;
}

void ValueBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && box()->hasSelectedText()) {
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
}

int ValueBoxAccessible::selectionCount() const {
    return box()->hasSelectedText() ? 1 : 0;
}

void ValueBoxAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void ValueBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        box()->deselect();
    }
}

void ValueBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        box()->setSelection(startOffset, endOffset - startOffset);
    }
}

int ValueBoxAccessible::cursorPosition() const {
    return box()->cursorPosition();
}

void ValueBoxAccessible::setCursorPosition(int position) {
    box()->setCursorPosition(position);
}

QString ValueBoxAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) {
        return {};
    }
    return box()->text().mid(startOffset, endOffset - startOffset);
}

int ValueBoxAccessible::characterCount() const {
    return static_cast<int>(box()->text().size());
}

QString ValueBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return piece(Side::Before, offset, boundaryType, startOffset, endOffset);
}

QString ValueBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return piece(Side::After, offset, boundaryType, startOffset, endOffset);
}

QString ValueBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return piece(Side::At, offset, boundaryType, startOffset, endOffset);
}

int ValueBoxAccessible::placeOf(int offset) const {
    const int length = characterCount();
    if (offset == kCaretOffset) {
        return cursorPosition();
    }
    if (offset == kEndOffset) {
        return length;
    }
    return offset >= 0 && offset <= length ? offset : -1;
}

// The piece at the offset, or the one before or after it. The end of the
// text lies past every piece but the line: nothing is at it, the last piece
// is before it. Where there is no such piece, the answer is empty, at the
// start of the text for one before, at its end for one after.
QString ValueBoxAccessible::piece(Side side, int offset, QAccessible::TextBoundaryType boundaryType,
                                  int* startOffset, int* endOffset) const {
    const QString text = box()->text();
    const int length = static_cast<int>(text.size());
    offset = placeOf(offset);
    if (offset < 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const std::vector<int> at = cuts(text, boundaryType);
    const auto pieces = static_cast<long>(at.size()) - 1;
    const long holding = isWholeLine(boundaryType)
                             ? 0
                             : std::upper_bound(at.begin(), at.end(), offset) - at.begin() - 1;
    const long wanted = holding + (side == Side::Before ? -1 : side == Side::After ? 1 : 0);
    if (wanted < 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    if (wanted >= pieces) {
        *startOffset = *endOffset = length;
        return {};
    }
    *startOffset = at[static_cast<std::size_t>(wanted)];
    *endOffset = at[static_cast<std::size_t>(wanted) + 1];
    return text.mid(*startOffset, *endOffset - *startOffset);
}

QString ValueBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    if (placeOf(offset) < 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // One run over all of the text, with no attributes of its own; the caret
    // at the end of the text is in it too.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QRect ValueBoxAccessible::characterRect(int offset) const {
    const QString text = box()->text();
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    // From where the box draws its caret now, scrolled as the text is, by
    // the advance of the text between the caret and the character. The
    // caret's rectangle is centred on the caret.
    const QRectF caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const int caretWidth = box()->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box());
    const QFontMetrics metrics(box()->font());
    const int x = qRound(caret.center().x() - (caretWidth - 1) / 2.0) +
                  metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(box()->cursorPosition()));
    const QRect inBox(x, qRound(caret.y()), metrics.horizontalAdvance(text.mid(offset, 1)),
                      qRound(caret.height()));
    return {box()->mapToGlobal(inBox.topLeft()), inBox.size()};
}

int ValueBoxAccessible::offsetAtPoint(const QPoint& point) const {
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void ValueBoxAccessible::scrollToSubstring(int startIndex, int endIndex) {
    box()->setCursorPosition(endIndex);
    box()->setCursorPosition(startIndex);
}

void ValueBoxAccessible::deleteText(int startOffset, int endOffset) {
    box()->setText(box()->text().remove(startOffset, endOffset - startOffset));
}

void ValueBoxAccessible::insertText(int offset, const QString& text) {
    box()->setText(box()->text().insert(offset, text));
}

void ValueBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
}
