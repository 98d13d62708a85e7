#pragma once

#include <QList>
#include <QString>

#include <optional>

class DatabaseConnection;

// What the program's tables hold: each table's schema version and its
// number of rows, for a look at which database is in use.
struct TableInventory
{
    QString name;
    int version = 0; // 0: no row in tabellenversion
    int rows = 0;
};

namespace DatabaseInventory {

// The versioned tables in their order, then gruppen; nullopt (with `error`)
// when one cannot be read.
std::optional<QList<TableInventory>> read(DatabaseConnection& connection, QString* error = nullptr);

} // namespace DatabaseInventory
