/*
 * Maps a panel tone to an optional background colour, where an empty value means the system button
 * face. It also picks black or white text for a background by its weighted brightness.
 */
#include "notify/widgets/PanelColors.h"

#include "notify/StatusPanels.h"

std::optional<QColor> panelColor(PanelTone tone)
{
    switch (tone) {
    case PanelTone::Plain:
        return std::nullopt;
    case PanelTone::Success:
        return QColor(0, 128, 0);
    case PanelTone::Alert:
        return QColor(255, 0, 0);
    }
    return std::nullopt;
}

QColor contrastTextColor(const std::optional<QColor>& background)
{
    // No colour means the button face, which gets black text.
    if (!background || *background == QColor(Qt::white))
        return QColor(Qt::black);
    // Perceived darkness; black backgrounds fall out of it as white text.
    const QColor& c = *background;
    // Example: the alert red (255,0,0) has brightness 0.299 and darkness 0.701, so its text is
    // white. The success green (0,128,0) gives a darkness of about 0.71, also white.
    const double darkness = 1.0 - (0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue()) / 255.0;
    return darkness < 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}
