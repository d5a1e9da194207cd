#include "fatalerror.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

void exitOnControlFailure(const segments::ControlFailure& failure) {
    const std::string message = "szegmens: fatal error: " + failure.describe();
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);

    // The box runs an event loop of its own: disable the windows first so
    // that no queued click can reach another handler while it is open.
    if (qApp != nullptr && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->setEnabled(false);
        }
        QMessageBox::critical(nullptr, QStringLiteral("szegmens"),
                              QString::fromStdString(failure.describe()));
    }
    std::exit(EXIT_FAILURE);
}
