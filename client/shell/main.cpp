#include "base/AppPaths.h"
#include "base/SingleInstance.h"
#include "shell/ApplicationSetup.h"
#include "shell/ProgramRun.h"
#include "shell/QtUserPrompts.h"

#include <QApplication>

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

    QtUserPrompts prompts;
    ProgramRun run(paths, instance, prompts);
    prompts.setParentWindow(&run.window());
    if (!run.start())
        return 0;
    return app.exec();
}
