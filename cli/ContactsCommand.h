#pragma once

#include "transfer/ContactFile.h"

#include <QString>
#include <QStringList>

#include <optional>

struct CliContext;
class ContactTreeModel;
class OwnContactTransfer;
class QTextStream;

// "contacts list [--folder NAME] [--source eigene|extern]": the contacts of
// the sources the client reads (their switches in the settings, the chosen
// folders of the external store), read by the same logic as the window's
// tree and printed in its order, one line each: source, folder, display
// name, mobile number, business fax and birthday ("TT.MM.JJJJ", "TT.MM."
// without a year, empty when none), separated by tabs. --folder keeps the
// contacts directly in folders of that name (letter case ignored).
//
// "contacts import FILE [--folder NAME] [--dry-run]" brings a vCard or CSV
// file into a folder of the own contacts (the default folder without
// --folder); --dry-run prints the preview and stores nothing. "contacts
// export FILE [--folder NAME] [--format vcf|csv]" writes a folder, or every
// own contact, as vCard 4.0 or as the office suite's CSV (without --format:
// csv for a ".csv" file, else vcf). A missing folder or file, an unknown
// file and a file that cannot be written are refused (2); a database that
// fails is 1, and then nothing was stored.
class ContactsCommand
{
public:
    ContactsCommand(CliContext& context, QTextStream& out, QTextStream& err);

    // `arguments` starts after the word "contacts".
    int run(const QStringList& arguments);

    static QString usageText();

private:
    int usage(const QString& error = {});
    int transfer(const QStringList& arguments);
    int importFile(OwnContactTransfer& transfer, const QString& path, qint32 folderId, bool dryRun);
    int exportFile(OwnContactTransfer& transfer, const QString& path, std::optional<qint32> folderId,
                   ContactFile::Format format);
    int databaseFailure(const QString& error);
    bool readOwnContacts(ContactTreeModel& tree);
    bool readExternalContacts(ContactTreeModel& tree, const QStringList& chosenFolders);
    void print(const ContactTreeModel& tree, const QString& folder);

    CliContext& m_context;
    QTextStream& m_out;
    QTextStream& m_err;
};
