/*
 * Maps each notifier colour scheme to a fixed set of seven colours held in function-local statics,
 * so the returned references stay valid for the whole run. The desktop's scheme is always reported
 * as the normal one.
 */
#include "notify/widgets/NotifierColors.h"

const NotifierScheme& notifierScheme(Notifier::ColorScheme scheme)
{
    static const NotifierScheme normal {QColor(0x5A8ADE), QColor(0x08419C), QColor(0x63759C), QColor(0x293042),
                                        QColor(0x000084), QColor(0xDEEBFF), QColor(0xADC7EF)};
    static const NotifierScheme metallic {QColor(0xE7E7EF), QColor(0xB5B6CE), QColor(0xE7E7EF), QColor(0x293042),
                                          QColor(0x4A496B), QColor(0xEFEBF7), QColor(0xB5B2CE)};
    static const NotifierScheme homestead {QColor(0xE7EFCE), QColor(0xBDCF94), QColor(0x4A5D4A), QColor(0x293042),
                                           QColor(0x395D39), QColor(0xEFEFCE), QColor(0xC6D39C)};
    // Normal, and any value not listed in the switch, leaves the switch and falls back to the
    // normal scheme.
    switch (scheme) {
    case Notifier::ColorScheme::Metallic:
        return metallic;
    case Notifier::ColorScheme::Homestead:
        return homestead;
    case Notifier::ColorScheme::Normal:
        break;
    }
    return normal;
}

Notifier::ColorScheme desktopColorScheme()
{
    return Notifier::ColorScheme::Normal;
}
