#include "programresources.h"

QIcon programIcon() {
    QIcon icon;
    // Without a size given, the icon reads each image's size from the file,
    // and leaves out one that is missing.
    for (const int size : {SZEGMENS_ICON_SIZES}) {
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size));
    }
    return icon;
}

QString programVersion() {
    return QStringLiteral(SZEGMENS_VERSION_TEXT);
}

QString programDesktopFileName() {
    return QStringLiteral(SZEGMENS_APP_ID);
}
