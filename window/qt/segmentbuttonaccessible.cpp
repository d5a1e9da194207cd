#include "segmentbuttonaccessible.h"

#include "form1.h"

#include <QPushButton>

SegmentButtonAccessible::SegmentButtonAccessible(QPushButton* button)
    : QAccessibleWidget(button, QAccessible::CheckBox) {}

QPushButton* SegmentButtonAccessible::button() const {
    return static_cast<QPushButton*>(widget());
}

QString SegmentButtonAccessible::text(QAccessible::Text t) const {
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) {
        text = button()->text();
    }
    return text;
}

QAccessible::State SegmentButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    // Asked through the parent each time: while the window is being torn
    // down it is no longer a Form1, and the button counts as unlit.
    const auto* form = qobject_cast<const Form1*>(button()->parentWidget());
    state.checked = form != nullptr && form->isLit(button());
    return state;
}

QStringList SegmentButtonAccessible::actionNames() const {
    return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
}

void SegmentButtonAccessible::doAction(const QString& actionName) {
    // Clicked as Space clicks it, after the call has returned: the press
    // may end in a message box, which must not hold up the caller.
    if (actionName == pressAction() || actionName == toggleAction()) {
        button()->animateClick();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
