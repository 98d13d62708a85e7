/*
 * Finds the updater beside the program, tells why it cannot run, and starts it detached with the
 * hand-over argument and the program folder as its working directory.
 */
#include "update/UpdateHandOver.h"

#include "update/ProgramFileInventory.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace UpdateHandOver {

QString updaterPath(const QString& programDir)
{
    return QDir(programDir).filePath(kUpdaterFileName);
}

QString problem(const QString& programDir)
{
    const QFileInfo updater(updaterPath(programDir));
    if (!updater.isFile())
        return QStringLiteral("Das Aktualisierungsprogramm %1 fehlt.").arg(updater.filePath());
    if (!updater.isExecutable())
        return QStringLiteral("Das Aktualisierungsprogramm %1 ist nicht ausführbar.").arg(updater.filePath());
    return {};
}

bool start(const QString& programDir)
{
    // kArgument is passed as one argument, spaces included.
    return QProcess::startDetached(updaterPath(programDir), {kArgument}, programDir);
}

} // namespace UpdateHandOver
