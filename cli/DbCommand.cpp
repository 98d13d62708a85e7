#include "cli/DbCommand.h"

#include "cli/CliContext.h"
#include "cli/ConsolePrompts.h"
#include "database/DatabaseInventory.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

DbCommand::DbCommand(CliContext& context, QTextStream& out, QTextStream& err)
    : m_context(context)
    , m_out(out)
    , m_err(err)
{
}

QString DbCommand::usageText()
{
    return u"Aufruf: tavrinsms-cli db info"_s;
}

int DbCommand::run(const QStringList& arguments)
{
    if (arguments != QStringList {u"info"_s}) {
        m_err << usageText() << Qt::endl;
        return CliUsage;
    }
    ConsolePrompts prompts(m_err);
    Database database(m_context.paths, m_context.log.sink(), prompts);
    if (!m_context.initializeDatabase(database) || !database.open()) {
        m_err << u"Die Datenbank kann nicht verwendet werden: "_s << database.lastError() << Qt::endl;
        return CliFailed;
    }
    if (const std::optional<DatabaseServer>& server = database.server()) {
        m_out << u"Datenbank: PostgreSQL-Server "_s << server->host << u':' << server->port << Qt::endl
              << u"Datenbankname: "_s << server->name << Qt::endl
              << u"Benutzer: "_s << server->user << Qt::endl
              << u"Verschlüsselung: sslmode="_s << server->sslMode << Qt::endl;
    } else {
        m_out << u"Datenbank: Datei "_s << database.filePath() << Qt::endl;
    }
    QString error;
    const std::optional<QList<TableInventory>> tables = DatabaseInventory::read(database.connection(), &error);
    if (!tables) {
        m_err << u"Die Tabellen können nicht gelesen werden: "_s << error << Qt::endl;
        return CliFailed;
    }
    m_out << u"Tabelle\tVersion\tZeilen"_s << Qt::endl;
    for (const TableInventory& table : *tables)
        m_out << table.name << u'\t' << table.version << u'\t' << table.rows << Qt::endl;
    return CliOk;
}
