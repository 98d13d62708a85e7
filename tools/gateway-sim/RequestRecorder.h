#pragma once

#include <QFile>

#include <mutex>
#include <string>

// Appends every request body to the record file, one line each, flushed at
// once so that a test can read the file while the simulator runs. Called
// from the server threads.
class RequestRecorder
{
public:
    bool open(const QString& filePath, QString& error);

    // Line breaks in a body would split its line; they are written as
    // blanks, which keeps a JSON body's meaning (raw line breaks are
    // allowed in JSON only between tokens).
    void record(const std::string& body);

private:
    std::mutex m_mutex;
    QFile m_file;
};
