#include "shell/ApplicationSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void setUpApplication(QApplication& app)
{
    // No display name of our own: Qt would append it to the title of every
    // window, and the titles are exactly the captions. Where a name for the
    // program is shown (taskbar, tray), the application name serves.
    QApplication::setApplicationName(QStringLiteral("Sendora"));
    QApplication::setQuitOnLastWindowClosed(false);

    // German dates and numbers whatever the system says, and Qt's own
    // dialogs in German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* qtTranslator = new QTranslator(&app);
    if (qtTranslator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
}
