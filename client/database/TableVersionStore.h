#pragma once

#include "database/SqlScripts.h"

#include <QString>

#include <optional>

class DatabaseConnection;

// The table tabellenversion: which schema version each table of the file
// has reached.
class TableVersionStore
{
public:
    struct Version
    {
        bool found = false; // the table has a row
        int version = 0;    // of its last row
    };

    explicit TableVersionStore(DatabaseConnection& connection);

    // nullopt (with lastError) when the table cannot be read.
    std::optional<Version> versionOf(const VersionedTable& table);

    const QString& lastError() const { return m_lastError; }

private:
    DatabaseConnection& m_connection;
    QString m_lastError;
};
