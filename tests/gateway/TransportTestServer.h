#pragma once

#include <QString>

#include <httplib.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

// A TCP port on 127.0.0.1 that nothing listens on at the moment of asking.
// Good for "connection refused" and for handing a port to a child process.
quint16 freeLocalPort();

// A cpp-httplib server (plain HTTP or HTTPS) on 127.0.0.1, on a port of its
// own choice, answering from a thread of its own. Register handlers through
// http() before start(). It counts the TCP connections its clients opened.
class TransportTestServer
{
public:
    TransportTestServer();                                                // HTTP
    TransportTestServer(const QString& certFile, const QString& keyFile); // HTTPS
    ~TransportTestServer();
    TransportTestServer(const TransportTestServer&) = delete;
    TransportTestServer& operator=(const TransportTestServer&) = delete;

    httplib::Server& http() { return *m_server; }

    // Binds and starts serving; false when the server could not be set up
    // (for example a certificate that does not load).
    bool start();
    void stop();

    int port() const { return m_port; }
    // "http(s)://127.0.0.1:<port>" followed by path.
    QString url(const QString& path) const;
    // Distinct client connections that carried at least one request.
    int connectionCount() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    bool m_tls = false;
    int m_port = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::set<std::pair<std::string, int>> m_peers;
};
