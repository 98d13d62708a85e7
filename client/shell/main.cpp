#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/LogWriter.h"
#include "base/SingleInstance.h"
#include "base/TerminationSignal.h"
#include "settings/SettingsStore.h"
#include "shell/ApplicationSetup.h"
#include "shell/DesktopUrlOpener.h"
#include "shell/MainWindow.h"
#include "shell/QtUserPrompts.h"

#include <QApplication>
#include <QThread>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpApplication(app);

    const AppPaths paths = AppPaths::fromEnvironment(QCoreApplication::applicationDirPath());

    SingleInstance instance(paths.userConfigDir);
    if (!instance.claim()) {
        instance.activateRunningInstance();
        return 0;
    }

    SystemClock clock;
    LogWriter log(paths.logDir(), clock);
    SettingsStore store(paths, log.sink());
    QtUserPrompts prompts;
    DesktopUrlOpener urls;

    MainWindowContext
        context {paths, clock, log, store.settings(), prompts, urls, MakerLinks::read(store.machineFile())};
    MainWindow window(context);
    prompts.setParentWindow(&window);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::activateFromSecondStart);
    QObject::connect(&window, &MainWindow::closed, &app, &QCoreApplication::quit);
    // Log-out and shutdown end the program the way "Beenden" does, so that
    // what the window saves on closing is saved.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::requested, &window, &MainWindow::closeForTermination);

    StartupEnvironment environment;
    environment.arguments = QCoreApplication::arguments();
    environment.programFile = QCoreApplication::applicationFilePath();
    environment.wait = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    environment.shiftHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
    window.runStartup(environment);
    // Asked to end while starting: the window has closed already, and the
    // event loop would not see the request any more.
    if (termination.wasRequested())
        return 0;

    return app.exec();
}
