#pragma once

#include <QString>
#include <QStringList>

struct CliContext;
class ContactTreeModel;
class QTextStream;

// "contacts list [--folder NAME] [--source eigene|extern]": the contacts of
// the sources the client reads (their switches in the settings, the chosen
// folders of the external store), read by the same logic as the window's
// tree and printed in its order, one line each: source, folder, display
// name, mobile number, business fax and birthday ("TT.MM.JJJJ", "TT.MM."
// without a year, empty when none), separated by tabs. --folder keeps the
// contacts directly in folders of that name (letter case ignored).
class ContactsCommand
{
public:
    ContactsCommand(CliContext& context, QTextStream& out, QTextStream& err);

    // `arguments` starts after the word "contacts".
    int run(const QStringList& arguments);

    static QString usageText();

private:
    int usage(const QString& error = {});
    bool readOwnContacts(ContactTreeModel& tree);
    bool readExternalContacts(ContactTreeModel& tree, const QStringList& chosenFolders);
    void print(const ContactTreeModel& tree, const QString& folder);

    CliContext& m_context;
    QTextStream& m_out;
    QTextStream& m_err;
};
