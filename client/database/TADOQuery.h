#pragma once

#include "database/TADOField.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TADOConnection;

// A statement on one connection, used the way the program's ADO queries
// are: set the statement text (Jet dialect), give values to its ":name"
// parameters, then Open() it and walk its rows, or ExecSQL() it. The
// statement passes through the one Jet-to-SQLite translation on its way.
// Values only ever travel as bound parameters, never inside the text.
//
// Open() reads all rows at once and lets go of the statement, so an open
// query never holds a lock on the file and the connection may be closed
// and reopened under it. Errors come back as false plus lastError(); the
// query itself stays usable.
class TADOQuery
{
public:
    TADOQuery(TADOConnection& connection, QString name);
    TADOQuery(const TADOQuery&) = delete;
    TADOQuery& operator=(const TADOQuery&) = delete;

    const QString& Name() const { return m_name; }

    // Setting the text closes the query and forgets all parameter values,
    // as ADO does; lines are joined with "\n".
    void setSQL(const QStringList& lines);
    void setSQL(const QString& text);
    void clearSQL() { setSQL(QString()); }
    const QString& SQLText() const { return m_jet; }

    // Off: the text goes to the database as it is and nothing in it is
    // taken for a parameter (the script query works this way).
    void setParamCheck(bool on);
    bool ParamCheck() const { return m_paramCheck; }

    // The parameters of the statement, each once, as first written.
    QStringList ParameterNames() const;
    // Names compare without regard to case, as with ADO. False (and
    // lastError) for a name the statement does not have. A parameter left
    // without a value is NULL.
    bool setParameter(const QString& name, const QVariant& value);

    bool Open();
    bool ExecSQL();
    void Close();
    bool Active() const { return m_active; }

    bool Eof() const { return !m_active || m_row >= m_rows.size(); }
    void Next();
    void First() { m_row = 0; }
    int RecordCount() const { return m_active ? static_cast<int>(m_rows.size()) : 0; }
    TADOField FieldByName(const QString& name) const;
    const QStringList& FieldNames() const { return m_fieldNames; }

    int RowsAffected() const { return m_rowsAffected; }
    // The key the last ExecSQL() gave a new row of a table with an
    // auto-numbered key; invalid when there was none.
    QVariant lastInsertId() const { return m_lastInsertId; }
    const QString& lastError() const { return m_lastError; }

private:
    struct Placeholder
    {
        QString key;     // case-folded name
        QString spelled; // as first written
    };

    void prepareStatement();
    bool run(bool wantRows);

    TADOConnection& m_connection;
    QString m_name;
    bool m_paramCheck = true;

    QString m_jet;
    QString m_sqlite;               // translated; parameters as :tsmsp<n>
    QList<Placeholder> m_occurrences; // one per parameter in the text
    QList<QString> m_keys;            // distinct case-folded names
    QList<QString> m_spelled;         // distinct names as first written
    QList<QVariant> m_values;         // by distinct name

    bool m_active = false;
    QStringList m_fieldNames;
    QList<QVariantList> m_rows;
    qsizetype m_row = 0;
    int m_rowsAffected = 0;
    QVariant m_lastInsertId;
    QString m_lastError;
};
