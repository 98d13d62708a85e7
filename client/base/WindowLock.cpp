/*
 * Names a lock file after window class, user ID and a hash of the absolute program folder, so any
 * process given the same class and folder computes the same path. hold() keeps a QLockFile locked
 * while the window exists; isHeld() probes that path.
 */
#include "base/WindowLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

WindowLock::WindowLock(const QString& windowClass, const QString& programDir)
    : m_path(pathFor(windowClass, programDir))
{
}

WindowLock::~WindowLock()
{
    release();
}

QString WindowLock::pathFor(const QString& windowClass, const QString& programDir)
{
    const QByteArray folderHash =
        QCryptographicHash::hash(QDir::cleanPath(QDir(programDir).absolutePath()).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(12);
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime
           + QStringLiteral("/tavrin-window-%1-%2-%3.lock")
                 .arg(windowClass, QString::number(::getuid()), QString::fromLatin1(folderHash));
}

bool WindowLock::hold()
{
    if (held())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // only a dead owner makes the mark stale
    return m_lock->tryLock(0);
}

void WindowLock::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

bool WindowLock::isHeld(const QString& windowClass, const QString& programDir)
{
    QLockFile probe(pathFor(windowClass, programDir));
    probe.setStaleLockTime(0);
    // Getting the probe means nobody held the mark, so it is released at once; a failure counts as
    // held only for LockFailedError, not for other errors.
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}
