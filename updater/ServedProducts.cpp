/*
 * Tells the update whether a served program still runs in the program folder, and reads a
 * product's machine-wide installation folder.
 */
#include "updater/ServedProducts.h"

#include "base/WindowLock.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFileInfo>

bool servedProgramRunning(const QString& programDir)
{
    const QDir folder(programDir);
    for (const ServedProduct& product : kServedProducts) {
        // A row whose program file is not in this folder is skipped before its WindowLock is
        // asked, so only products present here can hold the update back.
        if (!QFileInfo::exists(folder.filePath(product.programFile.toString())))
            continue;
        if (WindowLock::isHeld(product.windowClass.toString(), programDir))
            return true;
    }
    return false;
}

QString readInstallPath(const SettingsFile& machine, const ServedProduct& product)
{
    // Rows without a settings key, qntrs and the library, give an empty path.
    if (!product.installPath)
        return {};
    const TextResult path = machine.readText(product.installPath->key, product.installPath->valueName);
    return path.found() ? path.value : QString();
}
