// The start-up baseline of the Qt program: a plain rendition of its window,
// written in one file from the layout table as a Qt programmer would write
// it. The same client size, place, title and window flags; the eight
// buttons, the value box and the label at the layout's places in the
// application's font; a paint routine with the seven pens and the point,
// every element unlit; the first button focused. Nothing else: no
// accessibility of its own, no font fitting, no icon, no press logic.
#include "layout.h"
#include "segmenttable.h"
#include "texts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

namespace {

QRect toRect(const layout::Box& twips) {
    const layout::Box box = layout::toPixels(twips);
    return {box.left, box.top, box.width, box.height};
}

class PlainWindow : public QWidget {
public:
    PlainWindow() {
        setWindowTitle(QString::fromUtf8(texts::kTitle));
        QPushButton* first = nullptr;
        for (std::size_t row = 0; row < segments::kSegmentCount; ++row) {
            const std::string_view caption = segments::kSegmentTable[row].caption;
            auto* button = new QPushButton(
                QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), this);
            button->setGeometry(toRect(layout::kButtons[row]));
            first = first != nullptr ? first : button;
        }
        auto* text = new QLineEdit(this);
        text->setGeometry(toRect(layout::kText1));
        auto* label = new QLabel(QString::fromUtf8(texts::kLabelText), this);
        label->setGeometry(toRect(layout::kLabel1));
        first->setFocus();
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowCloseButtonHint);
        setGeometry(toRect(layout::kClient));
        setFixedSize(toRect(layout::kClient).size());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor unlit(0x00, 0xFF, 0x00);
        QPainter painter(this);
        painter.setPen(QPen(unlit, layout::kLinePenWidth, Qt::SolidLine, Qt::FlatCap));
        for (const layout::Segment& twips : layout::kLines) {
            const layout::Segment line = layout::toPixels(twips);
            painter.drawLine(line.x1, line.y1, line.x2, line.y2);
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.setBrush(unlit);
        painter.drawEllipse(QRectF(toRect(layout::kShape1)).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    PlainWindow window;
    window.show();
    return QApplication::exec();
}
