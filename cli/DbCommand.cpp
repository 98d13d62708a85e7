/*
 * Implements the "db info" and "db copy --to-server" commands. run() accepts only those two exact
 * word lists and sends anything else to the usage text. info() opens the database the context
 * configures, prints where it lives, then prints one tab-separated row per table. copyToServer()
 * opens two Database objects, the configured file and the server, hands both connections to
 * DatabaseCopy, and lets printCopy() summarise the counts. Reports go to the out stream and every
 * error goes to err.
 */
#include "cli/DbCommand.h"

#include "cli/CliContext.h"
#include "cli/ConsolePrompts.h"
#include "database/DatabaseCopy.h"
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
    return u"Aufruf: tavrinsms-cli db info\n"
           u"        tavrinsms-cli db copy --to-server"_s;
}

int DbCommand::run(const QStringList& arguments)
{
    // Arguments are compared as whole lists, so an extra word or a changed order such as
    // "--to-server copy" falls through to the usage text.
    if (arguments == QStringList {u"info"_s})
        return info();
    if (arguments == QStringList {u"copy"_s, u"--to-server"_s})
        return copyToServer();
    m_err << usageText() << Qt::endl;
    return CliUsage;
}

int DbCommand::info()
{
    // The prompts get the error stream, so standard output holds only the report.
    ConsolePrompts prompts(m_err);
    Database database(m_context.paths, m_context.log.sink(), prompts);
    // Initialization comes first; because of the short-circuit, open() is not tried when it fails,
    // and both failures print the same lastError().
    if (!m_context.initializeDatabase(database) || !database.open()) {
        m_err << u"Die Datenbank kann nicht verwendet werden: "_s << database.lastError() << Qt::endl;
        return CliFailed;
    }
    // server() has a value only for a server database; otherwise the file path is printed instead.
    if (const std::optional<DatabaseServer>& server = database.server()) {
        m_out << u"Datenbank: PostgreSQL-Server "_s << server->host << u':' << server->port << Qt::endl
              << u"Datenbankname: "_s << server->name << Qt::endl
              << u"Benutzer: "_s << server->user << Qt::endl
              << u"Verschlüsselung: sslmode="_s << server->sslMode << Qt::endl;
    } else {
        m_out << u"Datenbank: Datei "_s << database.filePath() << Qt::endl;
    }
    QString error;
    // read() returns nullopt on failure and leaves the reason in `error`.
    const std::optional<QList<TableInventory>> tables = DatabaseInventory::read(database.connection(), &error);
    if (!tables) {
        m_err << u"Die Tabellen können nicht gelesen werden: "_s << error << Qt::endl;
        return CliFailed;
    }
    // Tab-separated header and rows, so the output can be split by scripts.
    m_out << u"Tabelle\tVersion\tZeilen"_s << Qt::endl;
    for (const TableInventory& table : *tables)
        m_out << table.name << u'\t' << table.version << u'\t' << table.rows << Qt::endl;
    return CliOk;
}

int DbCommand::copyToServer()
{
    // Checked before anything is opened, so a missing target never touches the file.
    if (!m_context.konfig.usesDatabaseServer()) {
        m_err << u"konfig.ini nennt keinen PostgreSQL-Server ([db] driver=postgres): Es gibt kein Ziel zum Kopieren."_s
              << Qt::endl;
        return CliFailed;
    }
    ConsolePrompts prompts(m_err);
    // The file the program would use without the server.
    Database file(m_context.paths, m_context.log.sink(), prompts);
    // With MissingFile::Refuse, a missing file makes the command fail, and fileMissing() then
    // separates that case from other errors for the message.
    if (!file.initialize(m_context.konfig.databaseFile, Database::MissingFile::Refuse) || !file.open()) {
        if (file.fileMissing())
            m_err << u"Es gibt keine Datenbankdatei zum Kopieren: "_s << file.filePath() << u" ist nicht vorhanden."_s
                  << Qt::endl;
        else
            m_err << u"Die Datenbankdatei kann nicht verwendet werden: "_s << file.lastError() << Qt::endl;
        return CliFailed;
    }
    Database server(m_context.paths, m_context.log.sink(), prompts);
    // The target is set up through the context like every other command, so it is the server that
    // konfig.ini names.
    if (!m_context.initializeDatabase(server) || !server.open()) {
        m_err << u"Die Datenbank auf dem Server kann nicht verwendet werden: "_s << server.lastError() << Qt::endl;
        return CliFailed;
    }
    // The first connection is the source and the second the target.
    DatabaseCopy copy(file.connection(), server.connection());
    const std::optional<DatabaseCopyResult> result = copy.run();
    if (!result) {
        m_err << u"Es wurde nichts kopiert: "_s << copy.lastError() << Qt::endl;
        return CliFailed;
    }
    m_out << u"Kopiert von "_s << file.filePath() << u" nach "_s << server.filePath() << Qt::endl;
    printCopy(*result);
    return CliOk;
}

void DbCommand::printCopy(const DatabaseCopyResult& result)
{
    // Formats one copied/skipped pair; copied 12 and skipped 3 give "12 kopiert, 3 übersprungen".
    const auto counts = [](const DatabaseCopyResult::Count& count) {
        return u"%1 kopiert, %2 übersprungen"_s.arg(count.copied).arg(count.skipped);
    };
    m_out << u"Ordner: "_s << counts(result.folders) << Qt::endl;
    m_out << u"Kontakte: "_s << counts(result.contacts);
    // The note about contacts moved to the default folder stays on the contacts line; that line
    // only ends at the following endl.
    if (result.contactsWithoutFolder > 0)
        m_out << u" (%1 davon lagen in einem Ordner, den die Datei nicht hat, und stehen jetzt im Standardordner)"_s
                     .arg(result.contactsWithoutFolder);
    m_out << Qt::endl;
    m_out << u"Textbausteine: "_s << counts(result.textBlocks) << Qt::endl;
    // For 4 lists copied with 37 entries and 1 skipped, this prints "4 kopiert (37 Einträge), 1
    // übersprungen", followed by the conflict count if there is one.
    m_out << u"Verteilerlisten: "_s
          << u"%1 kopiert (%2 Einträge), %3 übersprungen"_s.arg(result.lists.copied)
                 .arg(result.copiedMembers)
                 .arg(result.lists.skipped);
    if (!result.conflictingLists.isEmpty())
        m_out << u", %1 nicht kopiert"_s.arg(result.conflictingLists.size());
    m_out << Qt::endl;
    // Each conflicting list is named on its own line after the summary.
    for (const QString& name : result.conflictingLists)
        m_out << u"Nicht kopiert: Verteilerliste „%1“, auf dem Server gibt es eine gleichnamige Liste mit anderem "
                 u"Inhalt."_s.arg(name)
              << Qt::endl;
}
