/*
 * Builds the inventory of the versioned tables plus gruppen: for each it reads the version from
 * TableVersionStore and a row count with one SELECT, and it stops at the first failure, handing on
 * that store's or statement's error text.
 */
#include "database/DatabaseInventory.h"

#include "database/SqlScripts.h"
#include "database/SqlStatement.h"
#include "database/TableVersionStore.h"

namespace DatabaseInventory {

std::optional<QList<TableInventory>> read(DatabaseConnection& connection, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    TableVersionStore versions(connection);
    QList<TableInventory> tables;
    for (const VersionedTable& table : SqlScripts::tables() + QList<VersionedTable> {SqlScripts::gruppen()}) {
        const std::optional<TableVersionStore::Version> version = versions.versionOf(table);
        if (!version)
            return fail(versions.lastError());
        // The name comes from the program's own table list, never from input.
        SqlStatement count(connection, QStringLiteral("SELECT Count(*) FROM ") + table.name);
        const std::optional<QList<SqlRow>> rows = count.select();
        if (!rows)
            return fail(count.lastError());
        // A result without any row is counted as 0 rows rather than as a failure.
        tables.append({table.name, version->version, rows->isEmpty() ? 0 : rows->constFirst().integerAt(0)});
    }
    return tables;
}

} // namespace DatabaseInventory
