#pragma once

#include <QList>
#include <QString>

// A table whose schema the version check keeps current.
struct VersionedTable
{
    QString name;
    QString versionQuery;
    QString rowInsert; // empty: the table's script writes its version row
    QString step1;     // scripts of version steps 1 and 2; empty: no step
    QString step2;
};

// The schema scripts in the Jet dialect, statements ended by "[EXEC]". The
// texts are part of the file format: a change here is a new version step,
// never an edit of an old one.
namespace SqlScripts {

const QString& tabellenversion();

// textbaustein, verteilerliste, verteilerlistedaten, kontakte: the tables
// that get a version row of 1 when theirs is missing, in check order.
const QList<VersionedTable>& tables();

// Created at step 2 only; its script adds the default folder and the row.
const VersionedTable& gruppen();

} // namespace SqlScripts
