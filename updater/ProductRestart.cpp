/*
 * Restarts the products whose restart parameter is set, taking the parameter at index n for row n
 * of kServedProducts. For example, ["", " update"] starts only OrbelSMS, with the argument "
 * update". A shorter list covers fewer rows, and entries past kRestartableProducts are ignored.
 */
#include "updater/ProductRestart.h"

#include "updater/ProgramStarter.h"
#include "updater/ServedProducts.h"

#include <QDir>

#include <algorithm>

void restartProducts(const QStringList& restartParameters, const QString& programDir, const SettingsFile& machine,
                     ProgramStarter& starter)
{
    const qsizetype count = std::min(restartParameters.size(), kRestartableProducts);
    for (qsizetype row = 0; row < count; ++row) {
        const QString& parameter = restartParameters.at(row);
        if (parameter.isEmpty())
            continue;
        const ServedProduct& product = kServedProducts.at(static_cast<size_t>(row));
        const QString programFile = product.programFile.toString();
        // An unset folder would make the program path a root path that
        // starts whatever lies there.
        const QString installPath = readInstallPath(machine, product);
        if (!installPath.isEmpty() && starter.start(QDir(installPath).filePath(programFile), {parameter}))
            continue;
        // The result of this start is dropped, so the loop goes on to the next row either way.
        starter.start(QDir(programDir).filePath(programFile), {parameter});
    }
}
