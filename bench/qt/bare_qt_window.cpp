// The baselines for start-up: a plain QWidget of the program's size, its
// background the unlit colour so that a probe can see its first frame.
// With --label it also shows one label of one letter: the least text a
// window can show, and so what drawing any text at all costs.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
    const bool label = argc == 2 && std::strcmp(argv[1], "--label") == 0;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
    window.setPalette(palette);
    window.setFixedSize(304, 297);
    if (label) {
        // Top right, clear of the pixel that the probe reads.
        auto* text = new QLabel(QStringLiteral("a"), &window);
        text->setGeometry(260, 8, 33, 17);
    }
    window.show();
    return QApplication::exec();
}
