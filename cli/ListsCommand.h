#pragma once

#include "contacts/ContactEntry.h"

#include <QList>
#include <QStringList>

#include <optional>

struct CliContext;
class DistributionLists;
class QTextStream;

// "lists": the saved distribution lists of the client, through the same
// logic as its window. "list" prints name and member count per list,
// "show NAME" name and number per member, "add NAME NUMBER..." stores the
// numbers as a new list, "delete NAME" deletes one. Names compare without
// regard to case, as the window's do.
class ListsCommand
{
public:
    ListsCommand(CliContext& context, QTextStream& out, QTextStream& err);

    // `arguments` starts after the word "lists".
    int run(const QStringList& arguments);

    static QString usageText();

    // The members of the list of that name as recipients; nullopt with a
    // German `error` when there is no such list or it cannot be read.
    static std::optional<QList<ContactEntryPtr>> membersByName(DistributionLists& lists, const QString& name,
                                                               QString& error);

private:
    int usage(const QString& error = {});
    int fail(const QString& error);

    CliContext& m_context;
    QTextStream& m_out;
    QTextStream& m_err;
};
