#include "gateway/TransportTestServer.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>

// Port 0 lets the system choose; the port is released when probe goes out of scope, and 0 is
// returned when binding fails.
quint16 freeLocalPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

TransportTestServer::TransportTestServer()
    : m_server(std::make_unique<httplib::Server>())
{
}

TransportTestServer::TransportTestServer(const QString& certFile, const QString& keyFile)
    : m_server(
        std::make_unique<httplib::SSLServer>(certFile.toLocal8Bit().constData(), keyFile.toLocal8Bit().constData()))
    , m_tls(true)
{
}

TransportTestServer::~TransportTestServer()
{
    stop();
}

bool TransportTestServer::start()
{
    // A second start() keeps the running server and returns true.
    if (m_thread.joinable())
        return true;
    // is_valid() is false, for example, for an HTTPS server whose certificate or key did not load.
    if (!m_server->is_valid())
        return false;
    // Without it every kept-alive request waits for the delayed ACK.
    m_server->set_tcp_nodelay(true);
    m_server->set_logger([this](const httplib::Request& request, const httplib::Response&) {
        const std::lock_guard lock(m_mutex);
        // One TCP connection has one client port, so requests on a kept-alive connection add only
        // one pair.
        m_peers.emplace(request.remote_addr, request.remote_port);
    });
    // A value of 0 or below means binding failed; m_port keeps it.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only takes effect once the accept loop runs; connections made
    // before that merely wait in the backlog.
    const QDeadlineTimer deadline(5000);
    while (!m_server->is_running() && !deadline.hasExpired())
        std::this_thread::yield();
    return m_server->is_running();
}

void TransportTestServer::stop()
{
    // join() leaves the thread not joinable, so a second stop() returns here.
    if (!m_thread.joinable())
        return;
    m_server->stop();
    m_thread.join();
}

QString TransportTestServer::url(const QString& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port)
        .arg(path);
}

int TransportTestServer::connectionCount() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_peers.size());
}
