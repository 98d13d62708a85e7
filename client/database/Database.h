#pragma once

#include "base/AppPaths.h"
#include "base/LogSink.h"
#include "database/DatabaseConnection.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class SchemaUpdater;
class SiblingReader;
class UrlOpener;
class UserPrompts;

// The database file of the program: where it lives, moving it out of the
// program folder, creating it, the script connection that keeps its tables
// current, and the main connection that the stores work on, reopened before
// every use. The main window owns one and keeps it for the whole run.
class Database
{
public:
    static constexpr const char* kFileName = "tavrinsms.mdb";

    Database(AppPaths paths, LogSink log, UserPrompts& prompts);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // What initialize() does where there is no file yet.
    enum class MissingFile {
        Create,
        Refuse, // false, and fileMissing() says so: only an existing file is of use
    };

    // Decides the file (the override path from konfig.ini, or the file in
    // the data folder after moving one out of the program folder), creates a
    // missing file, opens the script connection and brings the tables to
    // their current versions. False (with lastError() and a log line) when
    // the file could not be created, opened or checked, or is not ours; a
    // file another program keeps locked is waited for twice before that.
    bool initialize(const QString& overridePath, MissingFile missing = MissingFile::Create);
    // The last initialize() found no file and was told not to create one.
    bool fileMissing() const { return m_fileMissing; }

    // Uses a database on a PostgreSQL server instead of the file: connects,
    // and brings its tables to their current versions while holding the
    // server's lock for that, so that workstations starting together create
    // them once. False (with lastError() and a log line) when the server
    // cannot be reached or refuses the login.
    bool initializeServer(const DatabaseServer& server);

    // The database konfig.ini names: the server of [db] driver=postgres,
    // logged in with `serverPassword`, else the file ([db] file or the
    // one in the data folder).
    bool initialize(const KonfigIni& konfig, const QString& serverPassword);
    // The server in use, if any.
    const std::optional<DatabaseServer>& server() const { return m_server; }

    // (Re)opens the main connection: true when it is open. A missing file
    // is logged and never created here. A server that could not be used
    // before is tried again, its tables checked first if that never
    // happened (it was down when the program started).
    bool open();

    // Told when the database becomes usable again after it could not be
    // opened (false → true), and when it stops being usable (true → false).
    void setAvailabilityHandler(std::function<void(bool available)> handler)
    {
        m_availabilityHandler = std::move(handler);
    }
    // Whether the last initialize() or open() succeeded.
    bool isAvailable() const { return m_available; }
    // Opens another connection on the same database (file or server).
    bool openSibling(DatabaseConnection& connection, DatabaseConnection::OpenMode mode) const;
    // Runs `elsewhere` with a read-only second connection (null when none
    // could be opened) on a thread of its own while `here` runs on the
    // calling thread; returns when both are done.
    void readAlongside(const std::function<void(DatabaseConnection*)>& elsewhere, const std::function<void()>& here);
    // The main connection the stores run their statements on.
    DatabaseConnection& connection() { return m_connection; }

    // Creates an empty database file marked as ours. Refuses when anything
    // already exists at the path.
    bool createFile(const QString& path);

    // "Datei" > "Datenbank": shows the folder of the database file in the
    // desktop's file manager. False when there is no file yet or the
    // desktop could not open the folder.
    bool openFolder(UrlOpener& urls) const;
    QUrl folderUrl() const;

    // The file, or the server's description (user@host:port/database).
    const QString& filePath() const { return m_filePath; }
    const QString& dataDir() const { return m_dataDir; }
    const QString& lastError() const { return m_lastError; }
    DatabaseError::Kind lastErrorKind() const { return m_lastErrorKind; }

    // How long each connection waits for another program's lock; taken by
    // the connections opened after the call.
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }

    // The schema check of the last initialize(); null before it ran.
    const SchemaUpdater* schema() const { return m_schema.get(); }

private:
    bool fail(const QString& logLine);
    bool serverUnusable(const QString& driverText);
    bool openServerConnection();
    void setAvailable(bool available);
    bool refuseIfNotOurs(const QString& path);
    void migrateFromProgramDir();
    void addReadIndexes();
    bool prepareServerSchema(DatabaseConnection& connection);
    std::unique_ptr<DatabaseConnection> openScriptConnection(const QString& path);

    AppPaths m_paths;
    LogSink m_log;
    UserPrompts& m_prompts;
    DatabaseConnection m_connection;

    QString m_filePath;
    std::optional<DatabaseServer> m_server;
    QString m_dataDir;
    QString m_lastError;
    DatabaseError::Kind m_lastErrorKind = DatabaseError::Kind::None;
    bool m_fileMissing = false;
    int m_busyTimeoutMs = DatabaseConnection::kBusyTimeoutMs;
    bool m_available = false;
    bool m_serverSchemaChecked = false;
    bool m_checkingServerSchema = false;
    std::function<void(bool)> m_availabilityHandler;

    std::unique_ptr<DatabaseConnection> m_scriptConnection;
    std::unique_ptr<SiblingReader> m_siblingReader;
    std::unique_ptr<SchemaUpdater> m_schema;
};
