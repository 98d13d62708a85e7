/*
 * Program entry point. It answers "--version" without a GUI; otherwise it sets up the
 * QApplication, derives the paths from the environment and the program folder, and lets only one
 * instance run per user config folder, activating the running one and exiting if another already
 * holds it. It then builds ProgramRun with Qt prompts parented to its window and enters the event
 * loop only if start() succeeds.
 */
#include "base/AppPaths.h"
#include "base/FileVersion.h"
#include "base/SingleInstance.h"
#include "shell/ApplicationSetup.h"
#include "shell/ProgramRun.h"
#include "shell/QtUserPrompts.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before the window system is touched, so that it works
    // without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        const QCoreApplication core(argc, argv);
        std::puts(qPrintable(versionText(QStringLiteral("TavrinSMS"))));
        return 0;
    }

    QApplication app(argc, argv);
    setUpApplication(app);

    const AppPaths paths = AppPaths::fromEnvironment(QCoreApplication::applicationDirPath());

    SingleInstance instance(paths.userConfigDir);
    if (!instance.claim()) {
        instance.activateRunningInstance();
        return 0;
    }

    QtUserPrompts prompts;
    ProgramRun run(paths, instance, prompts);
    prompts.setParentWindow(&run.window());
    if (!run.start())
        return 0;
    return app.exec();
}
