#include "shell/ApplicationSetup.h"

#include "base/widgets/ProgramIcon.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

void setUpApplication(QApplication& app)
{
    // No display name of our own: Qt would append it to the title of every
    // window, and the titles are exactly the captions. Where a name for the
    // program is shown (taskbar, tray), the application name serves.
    QApplication::setApplicationName(QStringLiteral("Sendora"));
    // The window's class on X11 is the application name; on Wayland the
    // desktop entry's ID names the window, so that docks group it with its
    // menu entry.
    QGuiApplication::setDesktopFileName(ProgramIcon::themeName());
    QApplication::setQuitOnLastWindowClosed(false);
    // Tool bar and menu icons come from the desktop's icon theme; where it
    // lacks one (or there is no desktop theme at all), from Tango, which the
    // set-up installs.
    QIcon::setFallbackThemeName(QStringLiteral("Tango"));
    if (QIcon::themeName().isEmpty()) {
        // A platform without a desktop theme (the offscreen one, for
        // instance) names no theme and knows no place where themes live.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                            QStringLiteral("icons"), QStandardPaths::LocateDirectory)) {
            if (!paths.contains(dir))
                paths << dir;
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QIcon::fallbackThemeName());
    }

    // German dates and numbers whatever the system says, and Qt's own
    // dialogs in German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* qtTranslator = new QTranslator(&app);
    if (qtTranslator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
}
