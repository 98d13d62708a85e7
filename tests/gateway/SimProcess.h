#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <csignal>
#include <string>
#include <vector>

// One run of gateway-sim, started with --data dataDir (left out when
// dataDir is empty) and the given arguments.
class SimProcess
{
public:
    SimProcess(QString dataDir, QStringList arguments);
    ~SimProcess();

    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts the program and reads its "listening" line; false when it ended
    // or said something else instead.
    bool start();

    // For programs that are expected to end on their own: their exit code,
    // or -1 when they crashed or did not end.
    int waitForExit();

    // Sends the signal, then returns the exit code as above.
    int stop(int signal = SIGTERM);

    int httpPort() const { return m_httpPort; }
    int httpsPort() const { return m_httpsPort; }
    QByteArray listeningLine() const { return m_listeningLine; }
    QByteArray standardError();

    // Lines of requests.jsonl, without their line ends.
    std::vector<std::string> recordedLines() const;

private:
    QString m_dataDir;
    QStringList m_arguments;
    QProcess m_process;
    QByteArray m_listeningLine;
    QTemporaryFile m_errorFile;
    int m_httpPort = 0;
    int m_httpsPort = 0;
};
