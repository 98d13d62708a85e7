#pragma once

#include "base/LogSink.h"
#include "database/TableVersionStore.h"

#include <QString>

#include <functional>

class DatabaseConnection;
class UserPrompts;

// Brings the tables of the database file to their current versions. Scripts
// run on the script connection; versions are read on the main connection,
// which `reopenMain` (re)opens first.
class SchemaUpdater
{
public:
    SchemaUpdater(DatabaseConnection& scriptConnection, DatabaseConnection& mainConnection,
                  std::function<bool()> reopenMain, LogSink log, UserPrompts& prompts);

    // False when reading the versions or the table list failed; the tables
    // later in the order then stay as they are (lastError() says why). A
    // failing script statement is reported and skipped, never a failure.
    bool update();

    // Whether the script connection lists a table of exactly this name
    // (case and all). False as well when the list cannot be read.
    bool tableExists(const QString& name);

    // Runs the statements of a script one by one; a failing one is logged
    // and shown, and the next one runs.
    void runScript(const QString& script);

    // Statements handed to the database by runScript so far.
    int statementsRun() const { return m_statementsRun; }
    const QString& lastError() const { return m_lastError; }

private:
    bool tableExists(const QString& name, bool& exists);
    std::optional<TableVersionStore::Version> versionOf(const VersionedTable& table);
    bool fail(const QString& error);

    DatabaseConnection& m_scriptConnection;
    TableVersionStore m_versions;
    std::function<bool()> m_reopenMain;
    LogSink m_log;
    UserPrompts& m_prompts;
    int m_statementsRun = 0;
    QString m_lastError;
};
