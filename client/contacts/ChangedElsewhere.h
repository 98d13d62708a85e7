#pragma once

#include <QString>

// What the user reads when a row they were working on was deleted
// meanwhile, at another workstation sharing the database (or by the
// command-line program on this one).
namespace ChangedElsewhere {

inline QString contactGone()
{
    return QStringLiteral("Der Kontakt wurde inzwischen an einem anderen Arbeitsplatz gelöscht.");
}

inline QString folderGone()
{
    return QStringLiteral("Der Ordner wurde inzwischen an einem anderen Arbeitsplatz gelöscht.");
}

inline QString textBlockGone()
{
    return QStringLiteral("Der Textbaustein wurde inzwischen an einem anderen Arbeitsplatz gelöscht.");
}

} // namespace ChangedElsewhere
