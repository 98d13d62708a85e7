/*
 * Sets up, runs and tears down a throwaway PostgreSQL cluster for database tests. The constructor
 * finds the server programs, makes a temporary folder, writes a password file, runs initdb and
 * starts the server on a free port. A failure at any of these steps leaves isRunning() false, and
 * in most cases problem() holds the reason. Every server program goes through run(), which drops
 * to the postgres user when the test runs as root. Afterwards a test calls createDatabase() for a
 * fresh database, and server() gives the settings to connect with.
 */
#pragma once

#include "database/DatabaseConnection.h"
#include "database/DatabaseServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <memory>

// A PostgreSQL server of the test's own: a fresh data folder from initdb, a
// free loopback port, password logins only. When the tests run as root the
// server runs as the "postgres" user (it refuses root). Stopped and its
// folder removed with the object. Without the server's programs it does not
// start, and problem() says why, for the test to skip with.
class PrivatePostgres
{
public:
    static constexpr const char* kUser = "tavrin";
    // Holds spaces and quote marks; the same bytes go to initdb's password file and, read as
    // UTF-8, into server(), so both ends see one password.
    static constexpr const char* kPassword = "Geheim 'mit' Zeichen";

    PrivatePostgres()
    {
        const QString bin = binDir();
        if (bin.isEmpty()) {
            m_problem = QStringLiteral("PostgreSQL-Server nicht installiert (/usr/lib/postgresql/*/bin/initdb fehlt)");
            return;
        }
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
            m_problem = QStringLiteral("Qt-Treiber QPSQL fehlt (libqt6sql6-psql)");
            return;
        }
        m_bin = bin;
        // Outside the test's home, where the server's user may enter.
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tavrin-pg-XXXXXX"));
        // handOver returns true at once when not root, so as root this also fails when there is no
        // postgres user or chown fails.
        if (!m_dir->isValid() || !handOver(m_dir->path())) {
            m_problem = QStringLiteral("kein Ordner für den Server");
            return;
        }
        // initdb reads the superuser's password from this file; as root it must belong to the
        // postgres user, hence the handOver below.
        QFile password(m_dir->filePath(QStringLiteral("pw")));
        if (!password.open(QIODevice::WriteOnly) || password.write(kPassword) < 0)
            return;
        password.close();
        handOver(password.fileName());
        if (!run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), QString::fromLatin1(kUser),
                  QStringLiteral("--pwfile=") + password.fileName(), QStringLiteral("-A"),
                  QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")}))
            return;
        // The port comes from a probe socket that closes when freePort returns; start() then
        // passes the number to the server.
        m_port = freePort();
        start();
    }

    ~PrivatePostgres()
    {
        if (m_running)
            stop();
    }

    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    bool isRunning() const { return m_running; }
    const QString& problem() const { return m_problem; }
    int port() const { return m_port; }

    bool start()
    {
        // -w makes pg_ctl wait until the server accepts connections, -k puts its Unix socket in
        // the temporary folder, and listen_addresses keeps TCP on loopback only.
        m_running = run(
            QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), m_dir->filePath(QStringLiteral("log")),
             QStringLiteral("-w"), QStringLiteral("-o"),
             QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(m_port).arg(m_dir->path()),
             QStringLiteral("start")});
        return m_running;
    }

    bool stop()
    {
        // Immediate mode stops without waiting for sessions or a checkpoint. When it fails,
        // m_running stays true, so the destructor tries again.
        const bool stopped =
            run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
                                           QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
        m_running = !stopped;
        return stopped;
    }

    // The server as a workstation's konfig.ini names it, on database `name`.
    DatabaseServer server(const QString& name) const
    {
        DatabaseServer server;
        server.host = QStringLiteral("127.0.0.1");
        server.port = m_port;
        server.name = name;
        server.user = QString::fromLatin1(kUser);
        server.password = QString::fromUtf8(kPassword);
        server.sslMode = QStringLiteral("disable");
        return server;
    }

    // A new empty database for one test.
    DatabaseServer createDatabase()
    {
        // The counter gives t1, t2, … per object, so each call names a database not made before.
        // The name is only letters and digits, so it needs no quoting in CREATE DATABASE.
        const QString name = QStringLiteral("t%1").arg(++m_databases);
        DatabaseConnection admin(QStringLiteral("PrivatePostgres"));
        // Connects as the superuser to the postgres maintenance database. On failure the settings
        // for the database that was not made are still returned; only problem() tells.
        if (!admin.openServer(server(QStringLiteral("postgres")))
            || !admin.execNative(QStringLiteral("CREATE DATABASE %1").arg(name)))
            m_problem = admin.lastError();
        return server(name);
    }

private:
    static QString binDir()
    {
        QDir versions(QStringLiteral("/usr/lib/postgresql"));
        // Reversed name order tries the highest-named version folder first, e.g. with 15 and 16
        // present, 16/bin is used when it holds initdb.
        const QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
        for (const QString& version : found) {
            const QString bin = versions.filePath(version + QStringLiteral("/bin"));
            if (QFile::exists(bin + QStringLiteral("/initdb")))
                return bin;
        }
        return {};
    }

    QString dataDir() const { return m_dir->filePath(QStringLiteral("data")); }

    static int freePort()
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free port, which serverPort() then reads back.
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // As root, the server's files belong to the postgres user.
    static bool handOver(const QString& path)
    {
        // As non-root the files already belong to the user the server will run as.
        if (::geteuid() != 0)
            return true;
        const passwd* user = ::getpwnam("postgres");
        return user && ::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) == 0;
    }

    bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // As root the child drops to postgres between fork and exec. It clears the extra groups
        // first and sets gid before uid, because after setuid it could no longer change its group.
        // If dropping fails it exits with 126, so run() reports a failure instead of running the
        // program as root.
        const passwd* user = ::geteuid() == 0 ? ::getpwnam("postgres") : nullptr;
        if (user) {
            const uid_t uid = user->pw_uid;
            const gid_t gid = user->pw_gid;
            process.setChildProcessModifier([uid, gid] {
                ::setgroups(0, nullptr);
                if (::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(126);
            });
        }
        // The server's user may not enter the folder the tests run in.
        process.setWorkingDirectory(m_dir->path());
        process.start(m_bin + u'/' + program, arguments);
        // A program counts as done only when it ends within 60 s with exit code 0; otherwise its
        // merged output, after the program's name, is kept in problem().
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            m_problem = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()).trimmed();
            return false;
        }
        return true;
    }

    QString m_bin;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_problem;
    int m_port = 0;
    int m_databases = 0;
    bool m_running = false;
};
