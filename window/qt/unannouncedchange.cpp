/*
 * Silences Qt's process-wide accessibility handler for an object's lifetime; nested objects must
 * end in reverse order.
 */
#include "unannouncedchange.h"

namespace {

void dropAccessibilityEvent(QAccessibleEvent* /*event*/) {}

} // namespace

UnannouncedChange::UnannouncedChange()
    : previous_(QAccessible::installUpdateHandler(dropAccessibilityEvent)) {}

UnannouncedChange::~UnannouncedChange() {
    QAccessible::installUpdateHandler(previous_);
}
