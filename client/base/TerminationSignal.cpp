/*
 * A signal handler writes the signal number as one byte into one end of a socket pair; a
 * QSocketNotifier on the other end calls readSignal() on the main thread, which records and emits
 * it. The pair is global, so a second instance installs nothing while one is installed, and the
 * destructor restores the previous handlers before it closes the pair.
 */
#include "base/TerminationSignal.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

Q_LOGGING_CATEGORY(lcTermination, "tavrin.termination")

namespace {

// Written by the handler, read on the main thread.
int g_pipe[2] = {-1, -1};

void onSignal(int signalNumber)
{
    // Only write() is called in the handler, and errno is restored so the interrupted code sees
    // its own value.
    const int saved = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent)
    : QObject(parent)
{
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qCWarning(lcTermination) << "termination signals keep their default action";
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignal::readSignal);

    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets calls interrupted by the signal continue instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &m_previous[i]);
    m_installed = true;
}

TerminationSignal::~TerminationSignal()
{
    if (!m_installed)
        return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignal::readSignal()
{
    char byte = 0;
    if (::read(g_pipe[0], &byte, 1) != 1)
        return;
    m_requested = true;
    qCInfo(lcTermination) << "asked to end by signal" << int(byte);
    emit requested(int(byte));
}
