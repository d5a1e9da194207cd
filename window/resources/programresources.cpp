#include "programresources.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMetaObject>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <utility>

QIcon programIcon() {
    QIcon icon;
    for (const int size : {SZEGMENS_ICON_SIZES}) {
        // Read as PNG by Qt's own reader: left to guess the format, Qt would
        // load every image format plugin to ask each whether it reads it.
        QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(std::move(image)));
        }
    }
    return icon;
}

QString programVersion() {
    return QStringLiteral(SZEGMENS_VERSION_TEXT);
}

QString programDesktopFileName() {
    return QStringLiteral(SZEGMENS_APP_ID);
}

void setUpApplication() {
    QGuiApplication::setApplicationVersion(programVersion());
    QGuiApplication::setDesktopFileName(programDesktopFileName());
}

namespace {

// Waits for the window's first paint; the frame it paints is flushed to the
// screen before the event loop takes the next event, the icon's. A window
// that is not painted soon (one started minimised) gets it all the same.
class FirstFrameIcon : public QObject {
public:
    explicit FirstFrameIcon(QWidget& window)
        : QObject(&window) {
        window.installEventFilter(this);
        QTimer::singleShot(kAtTheLatestMs, this, [this] { give(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { give(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static constexpr int kAtTheLatestMs = 1000;

    void give() {
        if (!given_) {
            given_ = true;
            QGuiApplication::setWindowIcon(programIcon());
            deleteLater();
        }
    }

    bool given_ = false;
};

} // namespace

void setIconAfterFirstFrame(QWidget& window) {
    new FirstFrameIcon(window);
}
