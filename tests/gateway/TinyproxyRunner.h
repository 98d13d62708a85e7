#pragma once

#include <QList>
#include <QProcess>
#include <QString>

// Runs a real tinyproxy in the foreground on a free port of 127.0.0.1,
// accepting clients from 127.0.0.1 only. Stopped by stop() or the destructor.
class TinyproxyRunner
{
public:
    struct Options
    {
        QString username;        // empty: no authentication asked
        QString password;        // tinyproxy takes letters, digits, '-', '_' and '.' only
        QList<int> connectPorts; // ports CONNECT may reach; empty: any
    };

    static QString program() { return QStringLiteral("/usr/bin/tinyproxy"); }

    // folder receives the configuration and the proxy's log.
    explicit TinyproxyRunner(const QString& folder);
    ~TinyproxyRunner();
    TinyproxyRunner(const TinyproxyRunner&) = delete;
    TinyproxyRunner& operator=(const TinyproxyRunner&) = delete;

    // Starts the proxy and waits until it accepts connections; false with
    // error() when it does not come up.
    bool start(const Options& options);
    void stop();

    int port() const { return m_port; }
    QString error() const { return m_error; }
    // The proxy's own log, for a failure message.
    QString log() const;

private:
    bool accepting() const;

    QString m_folder;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
