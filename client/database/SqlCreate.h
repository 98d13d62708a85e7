#pragma once

#include "shell/LogSink.h"

#include <QString>

#include <functional>

class TADOConnection;
class TADOQuery;
class UserPrompts;

// Brings the tables of the database file to their current versions. Scripts
// run on the script connection; versions are read with the data module's
// ADOtabellenversion on the main connection, which `ADOopen` (re)opens.
class SqlCreate
{
public:
    SqlCreate(TADOConnection& scriptConnection, TADOQuery& scriptQuery,
              TADOQuery& ADOtabellenversion, std::function<bool()> ADOopen, LogSink log,
              UserPrompts& prompts);

    // False when reading the versions or the table list failed; the tables
    // later in the order then stay as they are (lastError() says why). A
    // failing script statement is reported and skipped, never a failure.
    bool CheckTableVersions();

    // Whether the script connection lists a table of exactly this name
    // (case and all). False as well when the list cannot be read.
    bool TableExists(const QString& name);

    // Runs the statements of a script one by one on the script query; a
    // failing one is logged and shown, and the next one runs.
    void ExecSQLScript(const QString& script);

    // Statements handed to the database by ExecSQLScript so far.
    int statementsRun() const { return m_statementsRun; }
    const QString& lastError() const { return m_lastError; }

private:
    bool tableExists(const QString& name, bool& exists);
    bool readVersion(TADOQuery& query, const QString& versionQuery, bool& found, int& version);
    bool fail(const QString& error);

    TADOConnection& m_scriptConnection;
    TADOQuery& m_scriptQuery;
    TADOQuery& m_versionQuery;
    std::function<bool()> m_ADOopen;
    LogSink m_log;
    UserPrompts& m_prompts;
    int m_statementsRun = 0;
    QString m_lastError;
};
