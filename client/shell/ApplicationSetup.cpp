#include "shell/ApplicationSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Sendora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sendora"));
    QApplication::setQuitOnLastWindowClosed(false);

    // German dates and numbers whatever the system says, and Qt's own
    // dialogs in German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* qtTranslator = new QTranslator(&app);
    if (qtTranslator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
}
