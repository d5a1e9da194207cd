#pragma once

#include <QAccessibleWidget>

class QLineEdit;

// What assistive technology sees of the value box: an editable text, named
// by its label, read and changed through the text interfaces as any line
// edit is. Two answers differ from Qt's own line edit:
//   - The text at, before and after an offset, for every boundary type, is
//     found in one pass over the text and returns at every offset; Qt's
//     own search runs forever at the end of the text. The box holds one
//     line: a line, a paragraph and "no boundary" are the whole text.
//   - The text has one run of attributes over all of it (it has one font),
//     so that the run at each offset contains the offset; Qt's own runs are
//     empty, and a screen reader that builds the line from runs loses
//     characters.
// Offsets follow Qt's: -2 stands for the caret, -1 for the end of the text;
// any other offset outside 0 … length gets an empty answer at -1, -1.
class ValueBoxAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit ValueBoxAccessible(QLineEdit* box);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    enum class Side { Before, At, After };

    QLineEdit* box() const;
    // The offset, with Qt's stand-ins for the caret and the end replaced;
    // -1 for one outside the text.
    int placeOf(int offset) const;
    QString piece(Side side, int offset, QAccessible::TextBoundaryType boundaryType,
                  int* startOffset, int* endOffset) const;
};
