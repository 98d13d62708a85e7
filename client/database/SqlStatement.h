#pragma once

#include "database/JetSql.h"
#include "database/SqlRow.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class DatabaseConnection;

// One statement of the program, written in the Jet dialect with ":name"
// parameters, on one connection. The text passes through the one Jet-to-SQL
// translation on its way; values only ever travel as bound parameters,
// never inside the text. Parameter names compare without regard to case,
// and a name used twice gets its value twice; a parameter left without a
// value is NULL.
//
// select() reads every row at once and lets go of the statement, so the
// rows stay readable while the connection is closed and reopened, and no
// result holds a lock on the file. Errors come back as false (or nullopt)
// plus lastError(); the statement may be run again.
class SqlStatement
{
public:
    // Lines are joined with "\n", as the statements have always been built.
    SqlStatement(DatabaseConnection& connection, const QStringList& lines);
    SqlStatement(DatabaseConnection& connection, const QString& text);

    // A statement of a schema script: nothing in it is taken for a parameter.
    static SqlStatement scriptStatement(DatabaseConnection& connection, const QString& text);

    // The parameters of the statement, each once, as first written.
    QStringList parameterNames() const { return m_spelled; }
    // False (and lastError) for a name the statement does not have.
    bool bind(const QString& name, const QVariant& value);

    std::optional<QList<SqlRow>> select();
    // Hands every row to visit, one after the other, in one row object that
    // is refilled for the next row (copy it to keep it). Reads to the end
    // before returning; on false, whatever was visited is to be dropped.
    bool selectEach(const std::function<void(const SqlRow&)>& visit);
    bool exec();

    int rowsAffected() const { return m_rowsAffected; }
    // The key the last exec() gave a new row of a table with an auto-numbered
    // key; invalid when there was none.
    const QVariant& lastInsertId() const { return m_lastInsertId; }
    const QString& lastError() const { return m_lastError; }

private:
    struct Placeholder
    {
        QString key; // case-folded name
    };

    SqlStatement(DatabaseConnection& connection, const QString& text, bool parameters);
    void prepare();
    bool run(const std::function<void(const SqlRow&)>* visit);

    DatabaseConnection* m_connection;
    bool m_parameters = true;
    QString m_jet;                    // as written
    JetSql::Dialect m_dialect;        // what m_translated is for
    QString m_translated;             // parameters as :tsmsp<n>
    QList<Placeholder> m_occurrences; // one per parameter in the text
    QStringList m_keys;               // distinct case-folded names
    QStringList m_spelled;            // distinct names as first written
    QVariantList m_values;            // by distinct name

    std::optional<QSqlQuery> m_prepared; // kept for the next run
    QString m_preparedFor;               // its connection's name
    int m_rowsAffected = 0;
    QVariant m_lastInsertId;
    QString m_lastError;
};
