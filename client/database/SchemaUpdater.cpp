/*
 * Brings the versioned tables up to date. It makes sure the tabellenversion table exists on the
 * script connection, reopens the main connection through the callback, and then reads each table's
 * stored version on the main connection and runs the step scripts that version still lacks. Each
 * script is split into statements that run one by one; a failing statement is logged, shown and
 * counted, but it is never returned as an error. Errors that stop the run (reading the table list,
 * reopening, reading a version) are stored in m_lastError through fail().
 */
#include "database/SchemaUpdater.h"

#include "base/UserPrompts.h"
#include "database/DatabaseConnection.h"
#include "database/SqlScriptSplit.h"
#include "database/SqlScripts.h"
#include "database/SqlStatement.h"

namespace {

// Line feed, then carriage return: the break the report texts have always had.
const QString kBreak = QStringLiteral("\n\r");

} // namespace

SchemaUpdater::SchemaUpdater(DatabaseConnection& scriptConnection, DatabaseConnection& mainConnection,
                             std::function<bool()> reopenMain, LogSink log, UserPrompts& prompts)
    : m_scriptConnection(scriptConnection)
    , m_versions(mainConnection)
    , m_reopenMain(std::move(reopenMain))
    , m_log(std::move(log))
    , m_prompts(prompts)
{
}

// Stores the reason and returns false, so a caller can write return fail(...) in one line.
bool SchemaUpdater::fail(const QString& error)
{
    m_lastError = error;
    return false;
}

bool SchemaUpdater::tableExists(const QString& name, bool& exists)
{
    const std::optional<QStringList> names = m_scriptConnection.tables();
    if (!names)
        return fail(m_scriptConnection.lastError());
    // The match is exact, so a listed name that differs only in case counts as missing.
    exists = names->contains(name, Qt::CaseSensitive);
    return true;
}

bool SchemaUpdater::tableExists(const QString& name)
{
    bool exists = false;
    return tableExists(name, exists) && exists;
}

void SchemaUpdater::runScript(const QString& script)
{
    for (const QString& text : splitSqlScript(script)) {
        // An empty piece between two markers is nothing to run.
        if (text.trimmed().isEmpty())
            continue;
        SqlStatement statement = SqlStatement::scriptStatement(m_scriptConnection, text);
        // The statement is counted before exec, so failed statements are included in the count.
        ++m_statementsRun;
        if (statement.exec())
            continue;
        const QString message = statement.lastError();
        if (m_log)
            m_log(QStringLiteral("Fehler beim Erzeugen von SQL") + kBreak + message);
        m_prompts.showError(QStringLiteral("Folgender Fehler ist aufgetreten:") + kBreak + message + kBreak
                            + QStringLiteral("Bitte verständigen Sie die Hotline"));
    }
}

std::optional<TableVersionStore::Version> SchemaUpdater::versionOf(const VersionedTable& table)
{
    const std::optional<TableVersionStore::Version> version = m_versions.versionOf(table);
    if (!version)
        fail(m_versions.lastError());
    return version;
}

bool SchemaUpdater::update()
{
    // Cleared first, so a successful run keeps no error from an earlier call.
    m_lastError.clear();
    bool exists = false;
    if (!tableExists(QStringLiteral("tabellenversion"), exists))
        return false;
    if (!exists)
        runScript(SqlScripts::tabellenversion());

    if (!m_reopenMain())
        return fail(QStringLiteral("Die Datenbank konnte nicht geöffnet werden"));

    for (const VersionedTable& table : SqlScripts::tables()) {
        const std::optional<TableVersionStore::Version> stored = versionOf(table);
        if (!stored)
            return false;
        int version = stored->version;
        // With no version row, the insert script adds one and the version is judged from the table
        // list. An existing table counts as version 1 and gets only step2; a missing table counts
        // as 0 and gets step1, then step2.
        if (!stored->found) {
            runScript(table.rowInsert);
            if (!tableExists(table.name, exists))
                return false;
            version = exists ? 1 : 0;
        }
        if (version < 1)
            runScript(table.step1);
        if (version < 2)
            runScript(table.step2);
    }

    // gruppen gets only step2, with no row insert and no table check; the stored version alone
    // decides.
    const VersionedTable& gruppen = SqlScripts::gruppen();
    const std::optional<TableVersionStore::Version> stored = versionOf(gruppen);
    if (!stored)
        return false;
    if (stored->version < 2)
        runScript(gruppen.step2);
    return true;
}
