#pragma once

#include <QIcon>

// The program's icon, drawn at run time so that the tray and the windows need
// no image files.
QIcon appIcon();
