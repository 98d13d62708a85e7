/*
 * Guards the updater with a QLockFile whose path depends on the folder and on the user id.
 */
#include "updater/UpdaterLock.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcUpdaterLock, "tavrin.updater.lock")

UpdaterLock::UpdaterLock(const QString& folder)
    : m_lock(pathIn(folder))
{
    // A stale lock time of 0 means the lock never expires by age; it only becomes stale when its
    // owner process is gone.
    m_lock.setStaleLockTime(0); // only a dead owner makes the lock stale
}

QString UpdaterLock::defaultFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

QString UpdaterLock::pathIn(const QString& folder)
{
    // For user id 1000 this gives <folder>/TavrinSMSupdate-1000.lock, so each user has a lock of
    // their own.
    return folder + QLatin1Char('/') + QString::fromUtf16(kName) + QLatin1Char('-') + QString::number(::getuid())
           + QStringLiteral(".lock");
}

bool UpdaterLock::claim()
{
    if (m_lock.tryLock(0))
        return true;
    // A timeout of 0 tries once without waiting. LockFailedError means another process holds the
    // lock; any other error, such as a folder that cannot be written, lets the updater run without
    // it.
    if (m_lock.error() == QLockFile::LockFailedError)
        return false;
    qCWarning(lcUpdaterLock) << "lock not available, running anyway:" << m_lock.error();
    return true;
}
