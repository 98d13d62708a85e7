#include "database/TDM1.h"
#include "settings/SettingsStore.h"
#include "shell/AppPaths.h"
#include "shell/Clock.h"
#include "shell/LogWriter.h"
#include "shell/QtUserPrompts.h"
#include "shell/SingleInstance.h"
#include "shell/TSMSForm.h"
#include "shell/UrlOpener.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sendora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sendora"));
    QApplication::setQuitOnLastWindowClosed(false);

    const AppPaths paths = AppPaths::fromEnvironment(QCoreApplication::applicationDirPath());

    SingleInstance instance(paths.userConfigDir);
    if (!instance.claim()) {
        instance.activateRunningInstance();
        return 0;
    }

    // German dates and numbers whatever the system says, and Qt's own
    // dialogs in German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);

    TDM1 dm; // the data module outlives the main window
    SystemClock clock;
    LogWriter log(paths.logDir(), clock);
    SettingsStore store(paths, log.sink());
    QtUserPrompts prompts;
    DesktopUrlOpener urls;

    TSMSFormContext context{paths, clock, log, store.settings, prompts, urls,
                            MakerLinks::read(store.machine), dm};
    TSMSForm form(context);
    prompts.setParentWindow(&form);
    QObject::connect(&instance, &SingleInstance::activationRequested, &form,
                     &TSMSForm::ApplicationEvents1Message);
    QObject::connect(&form, &TSMSForm::formClosed, &app, &QCoreApplication::quit);

    StartupEnvironment environment;
    environment.arguments = QCoreApplication::arguments();
    environment.programFile = QCoreApplication::applicationFilePath();
    environment.wait = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    environment.shiftHeld = [] {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    };
    form.FormCreate(environment);

    return app.exec();
}
