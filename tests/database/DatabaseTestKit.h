#pragma once

#include "base/AppPaths.h"
#include "base/LogWriter.h"
#include "common/FixedClock.h"
#include "common/QtPrinters.h"
#include "common/RecordingPrompts.h"
#include "common/TestFiles.h"
#include "database/Database.h"
#include "database/DatabaseConnection.h"
#include "database/SqlScriptSplit.h"
#include "database/SqlStatement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <ostream>

// Runs Jet statements and reads rows on a connection of its own, the way
// a second program on the same file would.
class FileProbe
{
public:
    explicit FileProbe(const QString& path)
        : m_connection(QStringLiteral("FileProbe"))
    {
        m_open = m_connection.open(path);
    }
    // On the database that `database` uses, file or server.
    explicit FileProbe(const Database& database)
        : m_connection(QStringLiteral("FileProbe"))
    {
        m_open = database.openSibling(m_connection, DatabaseConnection::OpenMode::ReadWrite);
    }

    bool isOpen() const { return m_open; }
    DatabaseConnection& connection() { return m_connection; }

    // The rows as "a|b|c" texts; a failing statement gives its error as
    // the only row, prefixed with "!".
    QStringList rows(const QString& jet)
    {
        SqlStatement statement(m_connection, jet);
        const std::optional<QList<SqlRow>> rows = statement.select();
        if (!rows)
            return {QStringLiteral("!") + statement.lastError()};
        QStringList result;
        for (const SqlRow& row : *rows) {
            QStringList values;
            for (const QString& column : row.columns())
                values << row.text(column);
            result << values.join(u'|');
        }
        return result;
    }

    QString exec(const QString& jet)
    {
        SqlStatement statement(m_connection, jet);
        return statement.exec() ? QString() : statement.lastError();
    }

    // Runs a schema script without the updater, for building old files.
    void runScript(const QString& script)
    {
        for (const QString& text : splitSqlScript(script)) {
            SqlStatement statement = SqlStatement::scriptStatement(m_connection, text);
            EXPECT_TRUE(statement.exec()) << text.toStdString() << ": " << statement.lastError().toStdString();
        }
    }

    QStringList tables()
    {
        QStringList names = m_connection.tables().value_or(QStringList());
        names.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("sqlite_")); });
        names.sort();
        return names;
    }

private:
    DatabaseConnection m_connection;
    bool m_open = false;
};

// A temporary program folder, user data folder and log, a data module and
// the database logic as the main window builds them.
class DatabaseFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(programDir()));
    }

    QString programDir() const { return m_dir.filePath(QStringLiteral("program")); }
    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    QString appDataDir() const { return dataDir() + QStringLiteral("/Tavrincom GmbH/Sendora"); }
    QString defaultFile() const { return appDataDir() + QStringLiteral("/tavrinsms.mdb"); }
    QString programFile() const { return programDir() + QStringLiteral("/tavrinsms.mdb"); }

    AppPaths paths() const
    {
        AppPaths result;
        result.programDir = programDir();
        result.userDataDir = dataDir();
        result.userConfigDir = m_dir.filePath(QStringLiteral("config"));
        result.machineConfigDir = m_dir.filePath(QStringLiteral("machine"));
        return result;
    }

    // A fresh database object, as at a new program start.
    Database& start()
    {
        m_database.reset();
        m_database = std::make_unique<Database>(paths(), m_log.sink(), m_prompts);
        return *m_database;
    }

    // Ends the program run: every connection to the file is closed.
    void stop() { m_database.reset(); }

    // The lines of today's log without their time stamps.
    QStringList logLines() const
    {
        const QString text = QString::fromUtf8(readFile(m_dir.filePath(QStringLiteral("log/2024-03-07.log"))));
        QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (QString& line : lines)
            line.remove(0, 13);
        return lines;
    }

    QTemporaryDir m_dir;
    FixedClock m_clock;
    LogWriter m_log {m_dir.filePath(QStringLiteral("log")), m_clock};
    RecordingPrompts m_prompts;
    std::unique_ptr<Database> m_database;
};

// Makes file writes of this process fail beyond a size, as a full disk
// does; the signal that would end the process is ignored meanwhile.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_saved {};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_active = false;
};

// Lets file permissions apply to this thread even when the tests run as
// root, by dropping the capabilities that override them for a while.
class PermissionsApply
{
public:
    PermissionsApply()
    {
        if (::geteuid() != 0) {
            m_active = true;
            return;
        }
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = ::syscall(SYS_capset, &m_header, reduced) == 0;
        m_dropped = m_active;
    }
    ~PermissionsApply()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    bool active() const { return m_active; }

private:
    __user_cap_header_struct m_header {};
    __user_cap_data_struct m_saved[2] {};
    bool m_active = false;
    bool m_dropped = false;
};
