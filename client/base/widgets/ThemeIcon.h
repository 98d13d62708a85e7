#pragma once

#include <QIcon>
#include <QLatin1String>

#include <initializer_list>

// The first of the standard icon names that the theme has; the later names
// stand in for icons that older themes lack.
inline QIcon themeIcon(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (QIcon::hasThemeIcon(QLatin1String(name)))
            return QIcon::fromTheme(QLatin1String(name));
    }
    return QIcon::fromTheme(QLatin1String(*names.begin()));
}
