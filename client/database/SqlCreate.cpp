/*
 * Runs the same version check with TADO objects. Statements run one at a time through the shared
 * script query, and each version is read by reopening the ADOtabellenversion query with that
 * table's version SQL. CheckTableVersions makes sure tabellenversion exists before m_ADOopen
 * reopens the main connection and the versions are read. A failure to list tables, reopen or read
 * a version stops the run with m_lastError set, while a failing statement is only logged and
 * shown.
 */
#include "database/SqlCreate.h"

#include "database/SqlScriptSplit.h"
#include "database/SqlScripts.h"
#include "database/TADOConnection.h"
#include "database/TADOQuery.h"
#include "shell/UserPrompts.h"

namespace {

// Line feed, then carriage return: the break the report texts have always had.
const QString kBreak = QStringLiteral("\n\r");

} // namespace

SqlCreate::SqlCreate(TADOConnection& scriptConnection, TADOQuery& scriptQuery,
                     TADOQuery& ADOtabellenversion, std::function<bool()> ADOopen, LogSink log,
                     UserPrompts& prompts)
    : m_scriptConnection(scriptConnection)
    , m_scriptQuery(scriptQuery)
    , m_versionQuery(ADOtabellenversion)
    , m_ADOopen(std::move(ADOopen))
    , m_log(std::move(log))
    , m_prompts(prompts)
{
}

bool SqlCreate::fail(const QString& error)
{
    m_lastError = error;
    return false;
}

bool SqlCreate::tableExists(const QString& name, bool& exists)
{
    QStringList names;
    if (!m_scriptConnection.tables(names))
        return fail(m_scriptConnection.lastError());
    exists = names.contains(name, Qt::CaseSensitive);
    return true;
}

bool SqlCreate::TableExists(const QString& name)
{
    bool exists = false;
    return tableExists(name, exists) && exists;
}

void SqlCreate::ExecSQLScript(const QString& script)
{
    for (const QString& statement : splitSqlScript(script)) {
        // An empty piece between two markers is nothing to run.
        if (statement.trimmed().isEmpty())
            continue;
        // The query is closed and its SQL replaced before each statement, because the same query
        // object runs every statement.
        m_scriptQuery.Close();
        m_scriptQuery.clearSQL();
        m_scriptQuery.setSQL(statement);
        ++m_statementsRun;
        if (m_scriptQuery.ExecSQL())
            continue;
        const QString message = m_scriptQuery.lastError();
        if (m_log)
            m_log(QStringLiteral("Fehler beim Erzeugen von SQL") + kBreak + message);
        m_prompts.showError(QStringLiteral("Folgender Fehler ist aufgetreten:") + kBreak + message
                            + kBreak + QStringLiteral("Bitte verständigen Sie die Hotline"));
    }
}

// version is written only when a row comes back, so the caller's starting value stays when there
// is none. With several rows the last VERSION wins: rows 1 then 2 give 2.
bool SqlCreate::readVersion(TADOQuery& query, const QString& versionQuery, bool& found,
                            int& version)
{
    query.Close();
    query.setSQL(versionQuery);
    if (!query.Open())
        return fail(query.lastError());
    found = !query.Eof();
    while (!query.Eof()) {
        version = query.FieldByName(QStringLiteral("VERSION")).AsInteger();
        query.Next();
    }
    query.Close();
    return true;
}

bool SqlCreate::CheckTableVersions()
{
    m_lastError.clear();
    bool exists = false;
    if (!tableExists(QStringLiteral("tabellenversion"), exists))
        return false;
    if (!exists)
        ExecSQLScript(SqlScripts::tabellenversion());

    if (!m_ADOopen())
        return fail(QStringLiteral("Die Datenbank konnte nicht geöffnet werden"));

    for (const VersionedTable& table : SqlScripts::tables()) {
        int version = 0;
        bool found = false;
        if (!readVersion(m_versionQuery, table.versionQuery, found, version))
            return false;
        // With no row, the version is judged from the table list: 1 when the table exists, so only
        // step2 runs, and 0 when it does not, so step1 and step2 run.
        if (!found) {
            ExecSQLScript(table.rowInsert);
            if (!tableExists(table.name, exists))
                return false;
            version = exists ? 1 : 0;
        }
        if (version < 1)
            ExecSQLScript(table.step1);
        if (version < 2)
            ExecSQLScript(table.step2);
    }

    const VersionedTable& gruppen = SqlScripts::gruppen();
    int version = 0;
    bool found = false;
    if (!readVersion(m_versionQuery, gruppen.versionQuery, found, version))
        return false;
    // gruppen gets no row insert; when no row is found, version stays 0 and step2 runs.
    if (version < 2)
        ExecSQLScript(gruppen.step2);
    return true;
}
