#include "base/LogWriter.h"

#include "base/Clock.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

// One lock for every writer: copies of a writer (the sinks handed to the
// gateway client) append to the same file.
QMutex& logLock()
{
    static QMutex lock;
    return lock;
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
        const QMutexLocker locker(&logLock());
        const QDateTime now = m_clock->now();
        const QByteArray line = (now.time().toString(u"HH:mm:ss:zzz") + u' ' + text + QStringLiteral("\r\n")).toUtf8();

        // One level only, like the original mkdir: a missing program folder
        // is not ours to create. A failure shows up at open().
        const QDir dir(m_logDir);
        if (!dir.exists())
            QDir().mkdir(m_logDir);

        QFile file(dir.filePath(now.date().toString(u"yyyy-MM-dd") + QStringLiteral(".log")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        file.write(line);
        file.close();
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
