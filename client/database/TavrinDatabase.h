#pragma once

#include "shell/AppPaths.h"
#include "shell/LogSink.h"

#include <QString>
#include <QUrl>

#include <memory>

class SqlCreate;
class TADOConnection;
class TADOQuery;
class TDM1;
class UrlOpener;
class UserPrompts;

// The database file of the program: where it lives, moving it out of the
// program folder, creating it, the script connection that keeps its tables
// current, and (re)opening the data module's main connection on it. The
// main window owns one and keeps it for the whole run.
class TavrinDatabase
{
public:
    static constexpr const char* kFileName = "tavrinsms.mdb";

    TavrinDatabase(TDM1& dm, AppPaths paths, LogSink log, UserPrompts& prompts);
    ~TavrinDatabase();
    TavrinDatabase(const TavrinDatabase&) = delete;
    TavrinDatabase& operator=(const TavrinDatabase&) = delete;

    // Decides mdbfile (the override path from konfig.ini, or the file in
    // AppDataDir after moving one out of the program folder), creates a
    // missing file, opens the script connection and brings the tables to
    // their current versions. False (with lastError() and a log line) when
    // the file could not be created, opened or checked, or is not ours.
    bool InitDatabase(const QString& overridePath);

    // (Re)opens the data module's main connection on mdbfile: true when it
    // is open. A missing file is logged and never created here.
    bool ADOopen();

    // Creates an empty database file marked as ours. Refuses when anything
    // already exists at the path.
    bool CreateDatabase(const QString& path);

    std::unique_ptr<TADOConnection> OpenScriptConnection(const QString& path);
    std::unique_ptr<TADOQuery> CreateScriptQuery(TADOConnection& connection);

    // "Datei" > "Datenbank": shows the folder of the database file in the
    // desktop's file manager. False when there is no file yet or the
    // desktop could not open the folder.
    bool MI_DatenbankClick(UrlOpener& urls) const;
    QUrl databaseFolderUrl() const;

    const QString& mdbfile() const { return m_mdbfile; }
    const QString& AppDataDir() const { return m_appDataDir; }
    const QString& lastError() const { return m_lastError; }

    // The schema check of the last InitDatabase; null before it ran.
    const SqlCreate* schema() const { return m_schema.get(); }

private:
    bool fail(const QString& logLine);
    bool refuseIfNotOurs(const QString& path);
    void migrateFromProgramDir();

    TDM1& m_dm;
    AppPaths m_paths;
    LogSink m_log;
    UserPrompts& m_prompts;

    QString m_mdbfile;
    QString m_appDataDir;
    QString m_lastError;

    // Declared in this order so that the query goes before its connection.
    std::unique_ptr<TADOConnection> m_scriptConnection;
    std::unique_ptr<TADOQuery> m_scriptQuery;
    std::unique_ptr<SqlCreate> m_schema;
};
