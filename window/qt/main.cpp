#include "form1.h"
#include "platformchoice.h"
#include "platformstart.h"
#include "programresources.h"
#include "textlocale.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    // The program takes no arguments, and Qt is handed none: none of its own
    // options (such as one that loads a style sheet from a file) can apply.
    if (argc > 1) {
        std::fprintf(stderr, "szegmens: takes no arguments\n");
        return 2;
    }
    int qtArgc = 1;
    // The title in UTF-8 in a locale whose text is not.
    chooseTextLocale();
    // On GNOME, X11 through Xwayland unless the user chose.
    choosePlatform();
    // Without a display the program says so and ends with status 1.
    PlatformStart start;
    QApplication app(qtArgc, argv);
    start.succeeded();
    setUpApplication();
    // Every control takes the application's font: fitted to the label once,
    // before the window is built, so that all of them share one font engine.
    QApplication::setFont(Form1::dialogFont());

    Form1 window;
    setIconAfterFirstFrame(window);
    window.show();
    return QApplication::exec();
}
