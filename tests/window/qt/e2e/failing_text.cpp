// The program with one fault put in: its value box refuses every write, so
// the first press of a segment button ends in the program's fatal-error
// handler. Built for the end-to-end test of that path on a real display;
// never installed, and nothing of it is in the program, which takes no
// arguments.
#include "form1.h"
#include "programresources.h"
#include "textlocale.h"

#include <QApplication>

#include <string_view>

namespace {

// The program's own window and fatal-error handler; only writing the value
// box's text fails.
class Form1WithFailingText : public Form1 {
public:
    bool writeText(std::string_view) override { return false; }
};

} // namespace

int main(int, char* argv[]) {
    int qtArgc = 1;
    chooseTextLocale();
    QApplication app(qtArgc, argv);
    setUpApplication();
    QApplication::setFont(Form1::dialogFont());

    Form1WithFailingText window;
    setIconAfterFirstFrame(window);
    window.show();
    return QApplication::exec();
}
