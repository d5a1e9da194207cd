#include "programresources.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

QIcon programIcon() {
    QIcon icon;
    for (const int size : {SZEGMENS_ICON_SIZES}) {
        // Read as PNG by Qt's own reader: left to guess the format, Qt would
        // load every image format plugin to ask each whether it reads it.
        QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) {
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
    QGuiApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(programDesktopFileName());
}
