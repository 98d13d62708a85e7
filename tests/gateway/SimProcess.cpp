#include "gateway/SimProcess.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <signal.h>

namespace {

// Generous, for a loaded machine running sanitizer builds; a bound that
// stops a hung test, not a performance expectation.
constexpr int WaitMs = 60000;

} // namespace

SimProcess::SimProcess(QString dataDir, QStringList arguments)
    : m_dataDir(std::move(dataDir))
    , m_arguments(std::move(arguments))
{
}

SimProcess::~SimProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        stop();
}

bool SimProcess::start()
{
    QStringList arguments = m_arguments;
    if (!m_dataDir.isEmpty())
        arguments = QStringList {QStringLiteral("--data"), m_dataDir} + arguments;
    // The simulator logs every request on stderr; a pipe nobody reads would
    // fill up and stall it, so the lines go to a file.
    if (m_errorFile.open())
        m_process.setStandardErrorFile(m_errorFile.fileName());
    m_process.start(QStringLiteral(GATEWAY_SIM_PATH), arguments);
    if (!m_process.waitForStarted(WaitMs))
        return false;
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(WaitMs))
            return false;
    }
    m_listeningLine = m_process.readLine().trimmed();
    static const QRegularExpression pattern(QStringLiteral("^listening http=(\\d+) https=(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(m_listeningLine));
    if (!match.hasMatch())
        return false;
    m_httpPort = match.captured(1).toInt();
    m_httpsPort = match.captured(2).toInt();
    return true;
}

int SimProcess::waitForExit()
{
    // waitForFinished() is false for a process that has already ended.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(WaitMs))
        return -1;
    if (m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}

int SimProcess::stop(int signal)
{
    if (m_process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_process.processId()), signal);
    return waitForExit();
}

QByteArray SimProcess::standardError()
{
    return readFile(m_errorFile.fileName());
}

std::vector<std::string> SimProcess::recordedLines() const
{
    const QByteArray content = readFile(QDir(m_dataDir).filePath(QStringLiteral("requests.jsonl")));
    std::vector<std::string> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        lines.push_back(content.mid(start, end - start).toStdString());
        start = end + 1;
    }
    return lines;
}
