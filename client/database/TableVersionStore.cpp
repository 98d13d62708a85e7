/*
 * Reads a table's schema version by running its version query and taking the VERSION column of the
 * last row returned.
 */
#include "database/TableVersionStore.h"

#include "database/SqlStatement.h"

TableVersionStore::TableVersionStore(DatabaseConnection& connection)
    : m_connection(connection)
{
}

std::optional<TableVersionStore::Version> TableVersionStore::versionOf(const VersionedTable& table)
{
    SqlStatement statement(m_connection, table.versionQuery);
    const std::optional<QList<SqlRow>> rows = statement.select();
    if (!rows) {
        m_lastError = statement.lastError();
        return std::nullopt;
    }
    Version result;
    // No rows is a valid answer: found stays false and version stays 0.
    result.found = !rows->isEmpty();
    if (result.found)
        result.version = rows->constLast().integer(u"VERSION");
    return result;
}
