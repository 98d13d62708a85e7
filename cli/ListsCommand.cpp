/*
 * Implements the "lists" command. run() checks the words of each action before the database is
 * touched, so wrong input never opens it. After that, one DistributionLists over the context's
 * database serves list, show, add and delete. usage() ends with CliUsage for wrong input, and
 * fail() ends with CliFailed for database or lookup failures. membersByName() is static so that
 * the send command can resolve list names the same way.
 */
#include "cli/ListsCommand.h"

#include "base/NumberRules.h"
#include "cli/CliContext.h"
#include "cli/ConsolePrompts.h"
#include "database/Database.h"
#include "lists/DistributionLists.h"

using namespace Qt::StringLiterals;

ListsCommand::ListsCommand(CliContext& context, QTextStream& out, QTextStream& err)
    : m_context(context)
    , m_out(out)
    , m_err(err)
{
}

QString ListsCommand::usageText()
{
    return u"Aufruf: tavrinsms-cli lists list | lists show NAME | lists add NAME NUMMER... | lists delete NAME"_s;
}

int ListsCommand::usage(const QString& error)
{
    // Called without a message, only the usage text is printed.
    if (!error.isEmpty())
        m_err << error << Qt::endl;
    m_err << usageText() << Qt::endl;
    return CliUsage;
}

int ListsCommand::fail(const QString& error)
{
    m_err << error << Qt::endl;
    return CliFailed;
}

std::optional<QList<ContactEntryPtr>> ListsCommand::membersByName(DistributionLists& lists, const QString& name,
                                                                  QString& error)
{
    // idByName() has three outcomes: nullopt when reading fails, 0 when no list has that name,
    // otherwise the list's id.
    const std::optional<qint32> id = lists.idByName(name);
    if (!id) {
        error = lists.lastError();
        return std::nullopt;
    }
    if (*id == 0) {
        error = u"Es gibt keine Verteilerliste \"%1\"."_s.arg(name);
        return std::nullopt;
    }
    // members() can still fail after the name was found; the error is only filled in that case.
    std::optional<QList<ContactEntryPtr>> members = lists.members(*id);
    if (!members)
        error = lists.lastError();
    return members;
}

int ListsCommand::run(const QStringList& arguments)
{
    // value(0) yields an empty string for no arguments, which ends in usage() without a message.
    const QString action = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (action == u"list") {
        if (!rest.isEmpty())
            return usage(u"\"lists list\" erwartet keine weiteren Angaben."_s);
    } else if (action == u"show" || action == u"delete") {
        if (rest.size() != 1)
            return usage(u"Bitte genau einen Namen einer Verteilerliste angeben."_s);
    } else if (action == u"add") {
        if (rest.size() < 2)
            return usage(u"Bitte einen Namen und mindestens eine Rufnummer angeben."_s);
        // Every number is checked before the database is opened, so one bad number stops the whole
        // command.
        for (const QString& number : rest.mid(1)) {
            if (!isPhoneNumber(number))
                return usage(u"Ungültige Rufnummer: "_s + number);
        }
    } else {
        return usage();
    }

    ConsolePrompts prompts(m_err);
    Database database(m_context.paths, m_context.log.sink(), prompts);
    // Only initialization happens here; the list operations below report their own read failures.
    if (!m_context.initializeDatabase(database))
        return fail(u"Die Datenbank kann nicht verwendet werden: "_s + database.lastError());
    DistributionLists lists(database, m_context.log.sink());

    if (action == u"list") {
        // A failed read with an empty lastError() is still reported, with a generic text about
        // opening the database.
        if (!lists.read())
            return fail(lists.lastError().isEmpty() ? u"Die Datenbank konnte nicht geöffnet werden."_s
                                                    : lists.lastError());
        // One tab-separated line per list: name, then member count.
        for (const DistributionListSummary& list : lists.lists())
            m_out << list.name << '\t' << list.memberCount << Qt::endl;
        return CliOk;
    }

    // For show, delete and add, `rest` holds at least one word, as checked above; the first word
    // is the list name.
    const QString& name = rest.first();
    if (action == u"show") {
        QString error;
        const std::optional<QList<ContactEntryPtr>> members = membersByName(lists, name, error);
        if (!members)
            return fail(error);
        // One tab-separated line per member: its file-as name, then its mobile number.
        for (const ContactEntryPtr& member : *members)
            m_out << member->fileAs() << '\t' << member->mobile() << Qt::endl;
        return CliOk;
    }

    if (action == u"add") {
        // Typed numbers carry no names: the number names itself, as in the
        // window's manual entry.
        QList<ContactEntryPtr> members;
        for (const QString& number : rest.mid(1)) {
            auto entry = std::make_shared<ContactEntry>();
            // The check above ran on the untrimmed word, but the entry stores the number without
            // surrounding spaces, both as name and as number.
            entry->setFileAs(number.trimmed());
            entry->setMobile(number.trimmed());
            members << entry;
        }
        // create() decides the outcome; its status picks the message and the exit code.
        const NewListResult result = lists.create(name, members);
        switch (result.status) {
        case NewListResult::Created:
            // Singular for exactly one recipient, otherwise the count is filled in.
            m_out << (members.size() == 1
                          ? u"Verteilerliste \"%1\" mit 1 Empfänger angelegt."_s.arg(name)
                          : u"Verteilerliste \"%1\" mit %2 Empfängern angelegt."_s.arg(name,
                                                                                       QString::number(members.size())))
                  << Qt::endl;
            return CliOk;
        case NewListResult::Refused:
            // The window's message has two lines with a carriage return.
            return usage(QString(result.message).remove(QLatin1Char('\r')));
        case NewListResult::NothingToStore:
        case NewListResult::Failed:
            // Both outcomes end with the message from create() and CliFailed.
            return fail(result.message);
        }
    }

    // delete
    const std::optional<qint32> id = lists.idByName(name);
    // Same three-way lookup as in membersByName(): nullopt is a read failure and 0 is an unknown
    // name.
    if (!id)
        return fail(lists.lastError());
    if (*id == 0)
        return fail(u"Es gibt keine Verteilerliste \"%1\"."_s.arg(name));
    // remove() reports failure by returning false; its lastError() is printed.
    if (!lists.remove(*id))
        return fail(lists.lastError());
    m_out << u"Verteilerliste \"%1\" gelöscht."_s.arg(name) << Qt::endl;
    return CliOk;
}
