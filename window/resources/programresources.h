#pragma once

#include <QIcon>
#include <QString>

// The program's icon, from the PNGs made from szegmens.svg and compiled into
// the program: one image for each size it comes in.
QIcon programIcon();

// The version as the program shows it, "1.00" for version 1.0.0.0.
QString programVersion();

// The name of the program's desktop entry, less ".desktop": on Wayland the
// desktop finds the window's icon and menu entry by it.
QString programDesktopFileName();

class QWidget;

// Gives the running application its version and its desktop file name.
void setUpApplication();

// Gives the running application its window icon once `window` has drawn
// its first frame: decoding the images and handing them to the window
// system would otherwise come before that frame.
void setIconAfterFirstFrame(QWidget& window);
