#pragma once

#include "database/DatabaseConnection.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A second connection on the program's database, on a thread of its own
// that lives as long as this object: for reading one half of a table while
// the main connection reads the other. A connection to a server is kept
// between reads while it answers (logging in again costs more than the
// read gains); one on the file is opened for each read, so that it never
// reads a file that was replaced meanwhile.
class SiblingReader
{
public:
    // Opens the connection, on the reader thread.
    using Opener = std::function<bool(DatabaseConnection&)>;

    SiblingReader(Opener open, bool keepBetweenReads);
    ~SiblingReader();
    SiblingReader(const SiblingReader&) = delete;
    SiblingReader& operator=(const SiblingReader&) = delete;

    // Runs `elsewhere` with the open connection (null when it could not be
    // opened) on the reader thread while `here` runs on the calling thread,
    // and returns when both are done. Neither may throw.
    void runAlongside(const std::function<void(DatabaseConnection*)>& elsewhere, const std::function<void()>& here);

private:
    void serve();
    DatabaseConnection* openConnection();

    Opener m_open;
    bool m_keep;
    std::unique_ptr<DatabaseConnection> m_connection; // used on the reader thread only

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_task; // the task waiting for the reader thread, if any
    bool m_taskDone = false;
    bool m_stop = false;
    std::thread m_thread;
};
