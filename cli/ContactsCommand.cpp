/*
 * Carries out the contacts command. "list" fills a contact tree from the sources that are switched
 * on in the settings and prints one tab-separated line per contact. "import" and "export" move own
 * contacts between a file and the database through OwnContactTransfer. Each subcommand parses its
 * own options. Messages go to the error stream in German and results go to the output stream. The
 * return value is a CliExit code: CliUsage for wrong input or an unusable file, CliFailed when the
 * database or a contact source fails.
 */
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
#include "transfer/ContactImportPlan.h"
#include "transfer/OwnContactTransfer.h"

using namespace Qt::StringLiterals;

namespace {

// These strings serve both as the values of --source and as the first column of the listing.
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

// Only references are kept, so the context and both streams must outlive the command.
ContactsCommand::ContactsCommand(CliContext& context, QTextStream& out, QTextStream& err)
    : m_context(context)
    , m_out(out)
    , m_err(err)
{
}

QString ContactsCommand::usageText()
{
    return u"Aufruf: tavrinsms-cli contacts list [--folder NAME] [--source eigene|extern]\n"
           u"        tavrinsms-cli contacts import DATEI [--folder NAME] [--dry-run]\n"
           u"        tavrinsms-cli contacts export DATEI [--folder NAME] [--format vcf|csv]"_s;
}

int ContactsCommand::usage(const QString& error)
{
    // With an empty error, only the usage text is written.
    if (!error.isEmpty())
        m_err << error << Qt::endl;
    m_err << usageText() << Qt::endl;
    return CliUsage;
}

int ContactsCommand::run(const QStringList& arguments)
{
    // value(0) is empty when there are no arguments, so a bare call falls through to the usage
    // text.
    if (arguments.value(0) == u"import" || arguments.value(0) == u"export")
        return transfer(arguments);
    if (arguments.value(0) != u"list")
        return usage();
    QString folder;
    QString source;
    // Options come in pairs from index 1. For "list --folder", i + 1 is 2, which is not below the
    // size of 2, so the value is reported missing. When an option is given twice, the last value
    // wins.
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
    // "&=" keeps reading the second source after the first fails. The tree is printed with
    // whatever was read, and the exit code is CliFailed if either read failed. When neither source
    // is switched on, the output is empty and the result is CliOk.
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
    if (!m_context.initializeDatabase(database)) {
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
    // The external tree is listed before the own contacts, and its contacts are labelled "extern".
    for (const ContactSource source : {ContactSource::Outlook, ContactSource::OwnContacts}) {
        const ContactNode* root = tree.topLevelRoot(source);
        if (!root)
            continue;
        const QString& label = source == ContactSource::OwnContacts ? kOwn : kExternal;
        walkBelow(root, [&](const ContactNode* node) {
            // Only contacts whose parent carries an entry are printed, because the folder column
            // is taken from that entry.
            if (!node->isContact() || !node->parent || !node->parent->entry)
                return;
            const QStringView folderName = node->parent->entry->folderName();
            // Folder names match after trimming and without regard to case, so "--folder ' kunden
            // '" finds "Kunden".
            if (!folder.isEmpty() && folderName.trimmed().compare(folder.trimmed(), Qt::CaseInsensitive) != 0)
                return;
            const ContactEntry& contact = *node->entry;
            m_out << label << '\t' << field(folderName) << '\t' << field(contact.fileAs()) << '\t'
                  << field(contact.mobile()) << '\t' << field(contact.businessFax()) << '\t'
                  << contact.birthday.toText() << '\n';
        });
    }
    // The lines end in '\n' rather than Qt::endl, so the stream is flushed once, here.
    m_out.flush();
}

int ContactsCommand::transfer(const QStringList& arguments)
{
    // run() only calls transfer() when the first argument is "import" or "export", so constFirst()
    // always has an element.
    const bool importing = arguments.constFirst() == u"import";
    // The file must come right after the subcommand; an argument starting with "--" in that place
    // counts as a missing file.
    if (arguments.size() < 2 || arguments.at(1).startsWith(u"--"))
        return usage(u"Die Datei fehlt."_s);
    const QString path = arguments.at(1);
    std::optional<QString> folder;
    std::optional<ContactFile::Format> format;
    bool dryRun = false;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        if (importing && option == u"--dry-run") {
            dryRun = true;
            continue;
        }
        // "--folder" is accepted by both subcommands, "--format" only by export, and "--dry-run"
        // only by import (handled above). For example, "import a.vcf --format csv" is an unknown
        // option.
        if (option != u"--folder" && (importing || option != u"--format"))
            return usage(u"Unbekannte Angabe: "_s + option);
        // The increment consumes the option's value, so the loop continues after it.
        if (++i >= arguments.size())
            return usage(u"Zu %1 fehlt der Wert."_s.arg(option));
        if (option == u"--folder")
            folder = arguments.at(i);
        else if (arguments.at(i) == u"vcf" || arguments.at(i) == u"csv")
            format = arguments.at(i) == u"csv" ? ContactFile::Format::Csv : ContactFile::Format::VCard;
        else
            return usage(u"Unbekanntes Format: %1 (vcf oder csv)"_s.arg(arguments.at(i)));
    }

    ConsolePrompts prompts(m_err);
    Database database(m_context.paths, m_context.log.sink(), prompts);
    if (!m_context.initializeDatabase(database)) {
        m_err << u"Die Datenbank kann nicht verwendet werden: "_s << database.lastError() << Qt::endl;
        return CliFailed;
    }
    OwnContactTransfer transfer(database);
    std::optional<qint32> folderId;
    // An empty optional from folderId() is a database failure, and 0 is a folder that does not
    // exist. Without --folder, an import goes to kDefaultFolder and an export passes no folder at
    // all.
    if (folder) {
        folderId = transfer.folderId(*folder);
        if (!folderId)
            return databaseFailure(transfer.lastError());
        if (*folderId == 0) {
            m_err << u"Den Ordner „%1“ gibt es nicht."_s.arg(*folder) << Qt::endl;
            return CliUsage;
        }
    }
    if (importing)
        return importFile(transfer, path, folderId.value_or(OwnContactTransfer::kDefaultFolder), dryRun);
    // Without --format, the format is derived from the path.
    return exportFile(transfer, path, folderId, format.value_or(ContactFile::formatOf(path)));
}

int ContactsCommand::importFile(OwnContactTransfer& transfer, const QString& path, qint32 folderId, bool dryRun)
{
    QString problem;
    // A file that cannot be read into a plan counts as a usage error, with the reason in problem.
    std::optional<ContactImportPlan> plan = ContactFile::readPlan(path, &problem);
    if (!plan) {
        m_err << problem << Qt::endl;
        return CliUsage;
    }
    // A dry run checks the plan against the database and prints its preview without storing
    // anything.
    if (dryRun) {
        if (!transfer.check(*plan, folderId))
            return databaseFailure(transfer.lastError());
        for (const QString& line : plan->previewLines())
            m_out << line << '\n';
        m_out.flush();
        return CliOk;
    }
    if (!transfer.store(*plan, folderId))
        return databaseFailure(transfer.lastError());
    // Reports accepted rows against all rows of the file, for example "48 von 50 Kontakten
    // importiert."
    m_out << u"%1 von %2 Kontakten importiert."_s.arg(plan->acceptedCount()).arg(plan->rows().size()) << Qt::endl;
    return CliOk;
}

int ContactsCommand::exportFile(OwnContactTransfer& transfer, const QString& path, std::optional<qint32> folderId,
                                ContactFile::Format format)
{
    const std::optional<QList<OwnContactRecord>> contacts = transfer.contacts(folderId);
    if (!contacts)
        return databaseFailure(transfer.lastError());
    QString problem;
    // A file that cannot be written counts as a usage error, as an unreadable import file does.
    if (!ContactFile::write(path, *contacts, format, &problem)) {
        m_err << problem << Qt::endl;
        return CliUsage;
    }
    m_out << u"%1 Kontakte exportiert."_s.arg(contacts->size()) << Qt::endl;
    return CliOk;
}

// Every database failure during import or export ends here, with the same message prefix and
// CliFailed.
int ContactsCommand::databaseFailure(const QString& error)
{
    m_err << u"Die Datenbank hat die Kontakte nicht angenommen: "_s << error << Qt::endl;
    return CliFailed;
}
