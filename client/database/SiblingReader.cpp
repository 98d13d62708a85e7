/*
 * A worker thread, started in the constructor, waits on m_changed for a task or for the stop flag.
 * runAlongside puts one task in m_task, runs the caller's part, then blocks until the worker sets
 * m_taskDone. The destructor sets m_stop and joins the thread.
 */
#include "database/SiblingReader.h"

SiblingReader::SiblingReader(Opener open, bool keepBetweenReads)
    : m_open(std::move(open))
    , m_keep(keepBetweenReads)
    , m_thread([this] { serve(); })
{
}

SiblingReader::~SiblingReader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void SiblingReader::runAlongside(const std::function<void(DatabaseConnection*)>& elsewhere,
                                 const std::function<void()>& here)
{
    {
        const std::lock_guard lock(m_mutex);
        // elsewhere is captured by reference; it stays alive because this call waits for the task
        // to finish before returning.
        m_task = [this, &elsewhere] { elsewhere(openConnection()); };
        m_taskDone = false;
    }
    m_changed.notify_all();
    here();
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_taskDone; });
}

DatabaseConnection* SiblingReader::openConnection()
{
    // A kept connection is checked with SELECT 1; if the check fails, the same object is opened
    // again through m_open.
    if (m_connection && m_keep && m_connection->isOpen() && m_connection->execNative(QStringLiteral("SELECT 1")))
        return m_connection.get();
    if (!m_connection)
        m_connection = std::make_unique<DatabaseConnection>(QStringLiteral("kontakte-lesen"));
    return m_open(*m_connection) ? m_connection.get() : nullptr;
}

void SiblingReader::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_task; });
        if (m_stop)
            break;
        const std::function<void()> task = std::move(m_task);
        m_task = nullptr;
        lock.unlock();
        task();
        if (!m_keep && m_connection)
            m_connection->close();
        lock.lock();
        m_taskDone = true;
        m_changed.notify_all();
    }
    // The connection belongs to this thread: it goes here.
    m_connection.reset();
}
