#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

// Keeps the program to one running instance per user. The first process
// holds a lock file and listens on a local socket, both named after the
// instance identifier and the user and kept in the user's runtime folder
// (XDG_RUNTIME_DIR: private to the user, emptied at log-out); a later
// process finds the lock taken, asks the first over the socket to come to
// the front, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr char16_t kInstanceIdentifier[] = u"{9BCD183C-DE38-41CD-B871-64ED02FC920F}";

    // `scope` separates instances that must not see each other (the user's
    // configuration folder, so that tests with their own folders don't meet).
    explicit SingleInstance(const QString& scope, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the running instance (also when the lock
    // could not be made for another reason than an existing instance: then
    // the program starts normally). From then on activation requests of
    // later starts arrive as `activationRequested`.
    bool claim();

    // Asks the running instance to come to the front. False when none answered.
    bool activateRunningInstance(int timeoutMs = 5000);

    QString serverName() const { return m_name; }
    // The socket's path; the lock file is this path with ".lock".
    QString socketPath() const { return m_path; }

signals:
    void activationRequested();

private:
    void listen();
    void readRequest(QLocalSocket* socket);

    QString m_name;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
