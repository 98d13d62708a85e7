/*
 * Starts the updater. It exits at once with 0 when another copy for the same user holds the lock.
 * Otherwise it wires the sequence, prompts and window together and runs the event loop until the
 * window closes.
 */
#include "base/AppPaths.h"
#include "settings/SettingsFile.h"
#include "updater/ProgramStarter.h"
#include "updater/UpdateSequence.h"
#include "updater/UpdaterArguments.h"
#include "updater/UpdaterLock.h"
#include "updater/widgets/MessageBoxPrompts.h"
#include "updater/widgets/UpdaterWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    UpdaterLock lock;
    if (!lock.claim())
        return 0;

    const AppPaths paths = AppPaths::fromEnvironment(QCoreApplication::applicationDirPath());
    const SettingsFile machine(paths.machineSettingsPath());
    DetachedProgramStarter starter;
    UpdateSequence sequence(paths.programDir, UpdaterArguments::parse(app.arguments().mid(1)).restartParameters,
                            machine, starter);
    MessageBoxPrompts prompts;
    UpdaterWindow window(sequence, prompts);
    // The prompts get the window only after it exists, which also gives the message boxes its
    // title.
    prompts.setParentWindow(&window);
    QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
    window.show();
    return app.exec();
}
