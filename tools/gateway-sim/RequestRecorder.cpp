/*
 * Appends request bodies to the record file, one flushed line per body, with writes from
 * concurrent callers serialized by a mutex.
 */
#include "RequestRecorder.h"

#include <algorithm>
#include <cstdio>

bool RequestRecorder::open(const QString& filePath, QString& error)
{
    m_file.setFileName(filePath);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = QStringLiteral("cannot open %1: %2").arg(filePath, m_file.errorString());
        return false;
    }
    return true;
}

void RequestRecorder::record(const std::string& body)
{
    std::string line = body;
    // The copy is rewritten before the lock is taken, so only the write and flush happen under it.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    line += '\n';

    const std::lock_guard lock(m_mutex);
    // A short write or failed flush is only reported on stderr; record returns normally either
    // way.
    if (m_file.write(line.data(), static_cast<qint64>(line.size())) != static_cast<qint64>(line.size())
        || !m_file.flush())
        std::fprintf(stderr, "gateway-sim: cannot write %s: %s\n", qPrintable(m_file.fileName()),
                     qPrintable(m_file.errorString()));
}
