/*
 * Runs tinyproxy as a child process for tests. start() picks a free loopback port and writes a
 * configuration with that port, the log file, optional basic authentication and the allowed
 * CONNECT ports. It then launches the program with that file and polls the port until it accepts
 * TCP connections. stop() terminates the process and kills it if it has not exited after five
 * seconds; the destructor calls stop(), so the proxy does not outlive its runner. A failed start
 * reports the process output and the proxy log.
 */
#include "gateway/TinyproxyRunner.h"

#include "common/TestFiles.h"
#include "gateway/TransportTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

namespace {

// The whole start may take up to 10 seconds; each connect probe and each wait on the process lasts
// up to 20 ms.
constexpr int kStartTimeoutMs = 10000;
constexpr int kProbeIntervalMs = 20;

} // namespace

TinyproxyRunner::TinyproxyRunner(const QString& folder)
    : m_folder(folder)
{
}

TinyproxyRunner::~TinyproxyRunner()
{
    stop();
}

bool TinyproxyRunner::start(const Options& options)
{
    m_error.clear();
    m_port = freeLocalPort();
    if (m_port == 0) {
        m_error = QStringLiteral("no free port");
        return false;
    }

    const QDir dir(m_folder);
    const QString configPath = dir.filePath(QStringLiteral("tinyproxy.conf"));
    // Listen and Allow keep the proxy on loopback; the log goes into the folder so log() can find
    // it.
    QString config = QStringLiteral("Port %1\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\n"
                                    "LogLevel Info\nLogFile \"%2\"\n")
                         .arg(m_port)
                         .arg(dir.filePath(QStringLiteral("tinyproxy.log")));
    // With an empty username no BasicAuth line is written.
    if (!options.username.isEmpty())
        config += QStringLiteral("BasicAuth %1 %2\n").arg(options.username, options.password);
    // One ConnectPort line per port; an empty list writes none.
    for (const int port : options.connectPorts)
        config += QStringLiteral("ConnectPort %1\n").arg(port);

    if (!writeFile(configPath, config.toUtf8())) {
        m_error = QStringLiteral("cannot write %1").arg(configPath);
        return false;
    }

    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // -d keeps tinyproxy in the foreground, so m_process follows the proxy itself.
    m_process.start(program(), {QStringLiteral("-d"), QStringLiteral("-c"), configPath});
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("%1: %2").arg(program(), m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Each round probes the port for up to 20 ms and then waits for an exit for up to 20 ms; the
    // loop ends on accept, exit or the deadline.
    while (!accepting()) {
        // Waiting on the process also notices at once when it gave up.
        if (m_process.waitForFinished(kProbeIntervalMs) || deadline.hasExpired()) {
            m_error = QStringLiteral("tinyproxy did not come up: %1%2")
                          .arg(QString::fromLocal8Bit(m_process.readAll()), log());
            stop();
            return false;
        }
    }
    return true;
}

void TinyproxyRunner::stop()
{
    // The early return lets stop() run twice, for example explicitly and then from the destructor.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString TinyproxyRunner::log() const
{
    // Read anew on each call, so it shows the log as it is at that moment.
    return QString::fromLocal8Bit(readFile(QDir(m_folder).filePath(QStringLiteral("tinyproxy.log"))));
}

bool TinyproxyRunner::accepting() const
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
    // A completed connection means the proxy is listening; the probe socket closes when it goes
    // out of scope.
    return probe.waitForConnected(kProbeIntervalMs);
}
