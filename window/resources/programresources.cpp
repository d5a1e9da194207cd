#include "programresources.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QPixmap>
#include <QResource>
#include <QTimer>
#include <QWidget>

QIcon programIcon() {
    QIcon icon;
    for (const int size : {SZEGMENS_ICON_SIZES}) {
        // Raw RGBA bytes, stored uncompressed: the image is the resource's
        // own bytes, with nothing to decode.
        const QResource raw(QStringLiteral(":/icons/%1.rgba").arg(size));
        const qint64 bytes = qint64{size} * size * 4;
        if (raw.isValid() && raw.compressionAlgorithm() == QResource::NoCompression &&
            raw.size() == bytes) {
            const QImage image(raw.data(), size, size, QImage::Format_RGBA8888);
            icon.addPixmap(QPixmap::fromImage(image));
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
            const auto giveNow = [this] { give(); };
            QMetaObject::invokeMethod(this, giveNow, Qt::QueuedConnection);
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
