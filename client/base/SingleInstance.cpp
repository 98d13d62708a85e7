/*
 * Derives one name per user and scope and uses it twice: for a lock file that decides which
 * process is the running instance, and for a local socket on which that instance answers "ok" to
 * an "activate" line. Only claim() starts listening, so requests are served only after it
 * succeeds. A later process whose claim() fails calls activateRunningInstance(), which retries
 * until the running instance answers or time runs out.
 */
#include "base/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "tavrin.instance")

namespace {

const QByteArray kActivateRequest = "activate\n";

} // namespace

SingleInstance::SingleInstance(const QString& scope, QObject* parent)
    : QObject(parent)
{
    // Only the first 12 hex digits of the hash enter the name, so it stays short for any folder;
    // paths equal after cleanPath() give equal names.
    const QByteArray scopeHash =
        QCryptographicHash::hash(QDir::cleanPath(scope).toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    m_name = QString::fromUtf16(kInstanceIdentifier) + QLatin1Char('-') + QString::number(::getuid()) + QLatin1Char('-')
             + QString::fromLatin1(scopeHash);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder the files go to the temporary folder, still kept apart by user ID.
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_path = folder + QLatin1Char('/') + m_name;
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // Each connection is read at once as well as on readyRead, since its line may already have
        // arrived.
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            readRequest(socket);
        }
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

bool SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    // LockFailedError means another live process holds the lock; any other error is logged, and
    // this process goes on as the instance.
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
        qCWarning(lcInstance) << "instance lock not available, starting anyway:" << m_lock->error();
    }
    listen();
    return true;
}

void SingleInstance::listen()
{
    // A socket left behind by a crashed instance would block listen().
    QLocalServer::removeServer(m_path);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_path))
        qCWarning(lcInstance) << "cannot listen for activation requests:" << m_server.errorString();
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    // A partial line waits for the next readyRead; a full line other than the request closes the
    // connection without an answer.
    if (!socket->canReadLine())
        return;
    if (socket->readLine() == kActivateRequest) {
        socket->write("ok\n");
        socket->flush();
        emit activationRequested();
    }
    socket->disconnectFromServer();
}

bool SingleInstance::activateRunningInstance(int timeoutMs)
{
    // The running instance may still be between taking the lock and
    // listening, so keep trying until the deadline.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_path);
        if (socket.waitForConnected(500)) {
            socket.write(kActivateRequest);
            if (socket.waitForBytesWritten(1000) && socket.waitForReadyRead(2000) && socket.readLine() == "ok\n")
                return true;
        }
        QThread::msleep(100);
    }
    return false;
}
