#include "cli/ContactsCommand.h"

#include "cli/CliContext.h"
#include "cli/ConsolePrompts.h"
#include "contacts/ContactSourceChoice.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContacts.h"
#include "contacts/store/CardFile.h"
#include "contacts/store/ExternalContacts.h"
#include "contacts/store/ExternalStore.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace {

const QString kOwn = u"eigene"_s;
const QString kExternal = u"extern"_s;

// A value on one line of its own: what would break the line or the columns
// becomes a blank.
QString field(QStringView value)
{
    QString text = value.toString();
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

} // namespace

ContactsCommand::ContactsCommand(CliContext& context, QTextStream& out, QTextStream& err)
    : m_context(context)
    , m_out(out)
    , m_err(err)
{
}

QString ContactsCommand::usageText()
{
    return u"Aufruf: tavrinsms-cli contacts list [--folder NAME] [--source eigene|extern]"_s;
}

int ContactsCommand::usage(const QString& error)
{
    if (!error.isEmpty())
        m_err << error << Qt::endl;
    m_err << usageText() << Qt::endl;
    return CliUsage;
}

int ContactsCommand::run(const QStringList& arguments)
{
    if (arguments.value(0) != u"list")
        return usage();
    QString folder;
    QString source;
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        const QString& option = arguments.at(i);
        if (i + 1 >= arguments.size())
            return usage(u"Zu %1 fehlt der Wert."_s.arg(option));
        const QString& value = arguments.at(i + 1);
        if (option == u"--folder")
            folder = value;
        else if (option == u"--source" && (value == kOwn || value == kExternal))
            source = value;
        else if (option == u"--source")
            return usage(u"Unbekannte Quelle: %1 (eigene oder extern)"_s.arg(value));
        else
            return usage(u"Unbekannte Angabe: "_s + option);
    }

    // The sources as the window reads them at start-up.
    const ContactSourceChoice choice = ContactSourceChoice::load(m_context.settings);
    ContactTreeModel tree;
    bool complete = true;
    if (choice.external && source != kOwn)
        complete &= readExternalContacts(tree, choice.externalFolders);
    if (choice.ownContacts && source != kExternal)
        complete &= readOwnContacts(tree);
    print(tree, folder);
    return complete ? CliOk : CliFailed;
}

bool ContactsCommand::readOwnContacts(ContactTreeModel& tree)
{
    ConsolePrompts prompts(m_err);
    Database database(m_context.paths, m_context.log.sink(), prompts);
    if (!database.initialize(m_context.konfig.databaseFile)) {
        m_err << u"Die Datenbank kann nicht verwendet werden: "_s << database.lastError() << Qt::endl;
        return false;
    }
    const OwnContactsReadResult read = OwnContacts(database, tree).read(OwnContactsReadMode::Background, false);
    if (!read.ok)
        m_err << u"Die eigenen Kontakte können nicht gelesen werden: "_s << read.error << Qt::endl;
    return read.ok;
}

bool ContactsCommand::readExternalContacts(ContactTreeModel& tree, const QStringList& chosenFolders)
{
    ExternalStore store(ExternalStore::storesDir(m_context.konfig, m_context.paths), m_context.log.sink());
    ExternalContacts external(tree, store, &readCardFile);
    if (external.read(OwnContactsReadMode::Background, chosenFolders))
        return true;
    m_err << u"Der externe Kontaktspeicher kann nicht gelesen werden: "_s << store.storesDir() << Qt::endl;
    return false;
}

void ContactsCommand::print(const ContactTreeModel& tree, const QString& folder)
{
    for (const ContactSource source : {ContactSource::Outlook, ContactSource::OwnContacts}) {
        const ContactNode* root = tree.topLevelRoot(source);
        if (!root)
            continue;
        const QString& label = source == ContactSource::OwnContacts ? kOwn : kExternal;
        walkBelow(root, [&](const ContactNode* node) {
            if (!node->isContact() || !node->parent || !node->parent->entry)
                return;
            const QStringView folderName = node->parent->entry->folderName();
            if (!folder.isEmpty() && folderName.trimmed().compare(folder.trimmed(), Qt::CaseInsensitive) != 0)
                return;
            const ContactEntry& contact = *node->entry;
            m_out << label << '\t' << field(folderName) << '\t' << field(contact.fileAs()) << '\t'
                  << field(contact.mobile()) << '\t' << field(contact.businessFax()) << '\t'
                  << contact.birthday.toText() << '\n';
        });
    }
    m_out.flush();
}
