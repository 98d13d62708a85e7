/*
 * Checks the symlink-resolved path if the file exists, else the absolute one, for a "/usr/"
 * prefix.
 */
#include "base/InstallKind.h"

#include <QFileInfo>

bool isPackageManaged(const QString& programFile)
{
    const QFileInfo info(programFile);
    const QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return path.startsWith(QStringLiteral("/usr/"));
}
