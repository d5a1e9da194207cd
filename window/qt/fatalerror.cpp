#include "fatalerror.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

void exitOnControlFailure(const segments::ControlFailure& failure) {
    const std::string description = failure.describe();
    std::fprintf(stderr, "szegmens: fatal error: %s\n", description.c_str());
    std::fflush(stderr);

    // The box runs an event loop of its own: disable the windows first so
    // that no queued click can reach another handler while it is open.
    if (qApp != nullptr && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->setEnabled(false);
        }
        QMessageBox::critical(nullptr, QStringLiteral("szegmens"),
                              QString::fromStdString(description));
    }
    std::exit(EXIT_FAILURE);
}
