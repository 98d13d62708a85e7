#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

// The program's icon: a speech bubble, since the product sends short
// messages. One drawing serves the windows, the tray and the icon files an
// installation puts into the desktop's icon theme.
namespace ProgramIcon {

// The name under which the icon lies in the hicolor theme; also the
// desktop entry's and the AppStream component's ID.
QString themeName();

// The drawing at one size, with a transparent background.
QImage draw(int size);

// The same drawing as a scalable image (SVG 1.1).
QByteArray scalable();

// The installed icon of the theme where there is one, else the drawing.
QIcon icon();

} // namespace ProgramIcon
