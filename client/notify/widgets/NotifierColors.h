#pragma once

#include "notify/NotifierTypes.h"

#include <QColor>

// The colours of a notice with its caption strip: the strip's gradient top
// to bottom, the grip dots, the border and the body's gradient.
struct NotifierScheme
{
    QColor stripStart;
    QColor stripEnd;
    QColor gripPixel;
    QColor gripSquare;
    QColor border;
    QColor bodyStart;
    QColor bodyEnd;
};

const NotifierScheme& notifierScheme(Notifier::ColorScheme scheme);

// The scheme that matches the desktop. The schemes follow one desktop
// theme family that Linux desktops do not name, so this is the normal one.
Notifier::ColorScheme desktopColorScheme();
