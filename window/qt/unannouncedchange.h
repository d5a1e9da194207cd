#pragma once

#include <QAccessible>

// While one lives, no accessibility event reaches assistive technology:
// Qt's update handler is swapped for one that drops every event, and the
// one before is put back when it goes, on every path.
class UnannouncedChange {
public:
    UnannouncedChange();
    ~UnannouncedChange();
    UnannouncedChange(const UnannouncedChange&) = delete;
    UnannouncedChange& operator=(const UnannouncedChange&) = delete;

private:
    QAccessible::UpdateHandler previous_;
};
