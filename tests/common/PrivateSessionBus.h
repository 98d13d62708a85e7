#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A session bus of the test's own (dbus-daemon on a socket in a temporary
// folder), so that no test reaches the desktop's bus. `address()` is empty
// where dbus-daemon is missing; the test then skips.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        m_process.start(daemon,
                        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_process.waitForStarted(5000))
            return;
        while (m_address.isEmpty() && m_process.waitForReadyRead(5000)) {
            if (m_process.canReadLine())
                m_address = QString::fromUtf8(m_process.readLine()).trimmed();
        }
    }

    ~PrivateSessionBus()
    {
        for (const QString& name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    const QString& address() const { return m_address; }

    // A new connection to the bus under its own name.
    QDBusConnection connect(const QString& name)
    {
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_process;
    QString m_address;
    QStringList m_connections;
};
