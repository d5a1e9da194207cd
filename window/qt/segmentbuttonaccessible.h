#pragma once

#include <QAccessibleWidget>

class QPushButton;

// What assistive technology sees of a segment button: a toggle, checked
// while its element is lit, named by its caption, with the description
// the window gives it. Qt has no toggle-button role; a check box is the
// toggle whose change of state screen readers speak as it happens. On
// screen the button stays an ordinary push button: Space and a click press
// it as before, and the press and toggle actions click it the same way.
class SegmentButtonAccessible : public QAccessibleWidget {
public:
    explicit SegmentButtonAccessible(QPushButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QPushButton* button() const;
};
