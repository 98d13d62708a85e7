#include "base/LogWriter.h"

#include "base/AppPaths.h"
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
// changes, or when the file was deleted, moved away or replaced meanwhile.
struct OpenDayFile
{
    QMutex lock;
    QString logDir;
    QDate day;
    QFile file;
    QByteArray encodedPath;
    dev_t device = 0;
    ino_t inode = 0;

    bool stillThere() const
    {
        struct stat info
        {
        };
        return ::stat(encodedPath.constData(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
    }

    bool use(const QString& wantedDir, const QDate& wantedDay, bool createParents)
    {
        if (file.isOpen() && day == wantedDay && logDir == wantedDir && stillThere())
            return true;
        file.close();
        logDir = wantedDir;
        day = wantedDay;
        // A failure shows up at open().
        const QDir dir(wantedDir);
        if (!dir.exists()) {
            if (createParents)
                QDir().mkpath(wantedDir);
            else
                QDir().mkdir(wantedDir);
        }
        file.setFileName(dir.filePath(wantedDay.toString(u"yyyy-MM-dd") + QStringLiteral(".log")));
        encodedPath = QFile::encodeName(file.fileName());
        // Unbuffered: each line goes to the file in one write of its own.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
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

LogWriter::LogWriter(const AppPaths& paths, const Clock& clock)
    : LogWriter(paths.logDir(), clock, paths.logParentsAreOurs() ? MissingParents::Create : MissingParents::Leave)
{
}

LogWriter::LogWriter(QString logDir, const Clock& clock, MissingParents parents)
    : m_logDir(std::move(logDir))
    , m_clock(&clock)
    , m_parents(parents)
{
}

void LogWriter::write(const QString& text) const noexcept
{
    try {
        // One reading of the clock, so that the line's time and the file's
        // day agree at midnight.
        OpenDayFile& log = dayFile();
        const QMutexLocker locker(&log.lock);
        const Clock::WallTime now = m_clock->wallTime();
        const QTime& time = now.time;
        const QByteArray line =
            QString::asprintf("%02d:%02d:%02d:%03d ", time.hour(), time.minute(), time.second(), time.msec())
                .append(text)
                .append(u"\r\n")
                .toUtf8();
        if (!log.use(m_logDir, now.date, m_parents == MissingParents::Create))
            return;
        // Written through at once: the log is complete up to its last line
        // even when the program is killed.
        if (log.file.write(line) != line.size())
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
