#include "base/LogWriter.h"

#include "base/Clock.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

namespace {

// The day file stays open between lines, shared by every writer (copies of
// a writer, the sinks handed to the gateway client, append to the same
// file) under one lock. It is opened again when the day or the folder
// changes, or when the file was deleted or replaced meanwhile.
struct OpenDayFile
{
    QMutex lock;
    QString path;
    QFile file;
    dev_t device = 0;
    ino_t inode = 0;

    bool stillThere() const
    {
        struct stat info
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
    }

    bool use(const QString& wanted)
    {
        if (file.isOpen() && path == wanted && stillThere())
            return true;
        file.close();
        path = wanted;
        file.setFileName(wanted);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        struct stat info
        {
        };
        if (::fstat(file.handle(), &info) != 0) {
            file.close();
            return false;
        }
        device = info.st_dev;
        inode = info.st_ino;
        return true;
    }
};

OpenDayFile& dayFile()
{
    static OpenDayFile open;
    return open;
}

} // namespace

LogWriter::LogWriter(QString logDir, const Clock& clock)
    : m_logDir(std::move(logDir))
    , m_clock(&clock)
{
}

void LogWriter::write(const QString& text) const noexcept
{
    try {
        // One reading of the clock, so that the line's time and the file's
        // day agree at midnight.
        OpenDayFile& log = dayFile();
        const QMutexLocker locker(&log.lock);
        const QDateTime now = m_clock->now();
        const QByteArray line = (now.time().toString(u"HH:mm:ss:zzz") + u' ' + text + QStringLiteral("\r\n")).toUtf8();

        // One level only, like the original mkdir: a missing program folder
        // is not ours to create. A failure shows up at open().
        const QDir dir(m_logDir);
        if (!dir.exists())
            QDir().mkdir(m_logDir);

        if (!log.use(dir.filePath(now.date().toString(u"yyyy-MM-dd") + QStringLiteral(".log"))))
            return;
        // Written through at once: the log is complete up to its last line
        // even when the program is killed.
        if (log.file.write(line) < 0 || !log.file.flush())
            log.file.close();
    } catch (...) {
        // The log must never take the program down; the line is lost.
    }
}

void LogWriter::writeDebug(int debugLevel, const QString& text) const noexcept
{
    if (debugLevel > 0)
        write(text);
}

LogSink LogWriter::sink() const
{
    return [writer = *this](const QString& line) { writer.write(line); };
}
