#include "database/SqlStatement.h"

#include "database/DatabaseConnection.h"
#include "database/DatabaseError.h"
#include "database/JetSql.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

Q_LOGGING_CATEGORY(lc, "tavrin.database.statement", QtCriticalMsg)

bool startsName(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool insideName(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Copies a quoted part (literal, quoted or bracketed name) or a comment of
// the statement unchanged; returns the index behind it.
qsizetype skipQuoted(const QString& text, qsizetype i, QString& out)
{
    const QChar open = text[i];
    const qsizetype n = text.size();
    if (open == u'-' || open == u'/') {
        const bool line = open == u'-';
        const qsizetype end = line ? text.indexOf(u'\n', i) : text.indexOf(QStringLiteral("*/"), i + 2);
        const qsizetype stop = end < 0 ? n : (line ? end : end + 2);
        out += QStringView(text).mid(i, stop - i);
        return stop;
    }
    const QChar close = open == u'[' ? QChar(u']') : open;
    out += open;
    for (++i; i < n; ++i) {
        out += text[i];
        if (text[i] == close) {
            // A doubled quote stands for one inside the quoted part.
            if (close != u']' && i + 1 < n && text[i + 1] == close) {
                out += text[++i];
                continue;
            }
            return i + 1;
        }
    }
    return n;
}

// Values go to SQLite in the forms the fields read back: dates as ISO text
// without zone, texts never as NULL unless the caller asks for NULL.
QVariant storable(const QVariant& value)
{
    if (!value.isValid())
        return QVariant();
    switch (value.metaType().id()) {
    case QMetaType::QString:
        // Qt's SQL layer would store a null QString as NULL.
        return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
    case QMetaType::QDate: {
        // Written as the midnight of that day, without asking the time zone
        // (a local QDateTime would, for every row of an import).
        const QDate day = value.toDate();
        if (!day.isValid())
            return QVariant();
        return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000");
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid())
            return QVariant();
        return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// A lock, damage or missing permission is named in German; the engine's
// text stays behind it.
QString errorText(const QSqlError& error)
{
    return DatabaseError::describe(error);
}

} // namespace

SqlStatement::SqlStatement(DatabaseConnection& connection, const QStringList& lines)
    : SqlStatement(connection, lines.join(u'\n'), true)
{
}

SqlStatement::SqlStatement(DatabaseConnection& connection, const QString& text)
    : SqlStatement(connection, text, true)
{
}

SqlStatement::SqlStatement(DatabaseConnection& connection, const QString& text, bool parameters)
    : m_connection(&connection)
    , m_parameters(parameters)
    , m_jet(text)
    , m_dialect(connection.dialect())
{
    prepare();
}

SqlStatement SqlStatement::scriptStatement(DatabaseConnection& connection, const QString& text)
{
    return SqlStatement(connection, text, false);
}

void SqlStatement::prepare()
{
    const QString translated = m_jet.trimmed().isEmpty() ? QString() : JetSql::translate(m_jet, m_dialect);
    m_prepared.reset();
    if (!m_parameters) {
        m_translated = translated;
        return;
    }
    // Translated again for another engine: the parameters are the same, and
    // the values bound so far stay.
    m_occurrences.clear();

    // Every ":name" outside literals, quoted names and comments becomes a
    // placeholder of our own spelling, so that names match without regard
    // to case and a name used twice gets its value twice.
    QString out;
    out.reserve(translated.size());
    const qsizetype n = translated.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = translated[i];
        const QChar next = i + 1 < n ? translated[i + 1] : QChar();
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`' || (c == u'-' && next == u'-')
            || (c == u'/' && next == u'*')) {
            i = skipQuoted(translated, i, out);
            continue;
        }
        if (c == u':' && startsName(next)) {
            qsizetype end = i + 1;
            while (end < n && insideName(translated[end]))
                ++end;
            const QString spelled = translated.mid(i + 1, end - i - 1);
            const QString key = spelled.toCaseFolded();
            if (!m_keys.contains(key)) {
                m_keys << key;
                m_spelled << spelled;
                m_values << QVariant();
            }
            out += QStringLiteral(":tsmsp%1").arg(m_occurrences.size());
            m_occurrences.append({key});
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    m_translated = out;
}

bool SqlStatement::bind(const QString& name, const QVariant& value)
{
    QString key = name.toCaseFolded();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    const qsizetype index = m_keys.indexOf(key);
    if (index < 0) {
        m_lastError = QStringLiteral("Parameter %1 kommt in der Abfrage nicht vor").arg(name);
        return false;
    }
    m_values[index] = value;
    return true;
}

std::optional<QList<SqlRow>> SqlStatement::select()
{
    QList<SqlRow> rows;
    if (!selectEach([&rows](const SqlRow& row) { rows.append(row); }))
        return std::nullopt;
    return rows;
}

bool SqlStatement::selectEach(const std::function<void(const SqlRow&)>& visit)
{
    return run(&visit);
}

bool SqlStatement::exec()
{
    return run(nullptr);
}

bool SqlStatement::run(const std::function<void(const SqlRow&)>* visit)
{
    m_rowsAffected = 0;
    m_lastInsertId = QVariant();
    m_lastError.clear();

    if (m_translated.trimmed().isEmpty()) {
        m_lastError = QStringLiteral("Die Abfrage hat keine Anweisung");
        return false;
    }
    const QSqlDatabase db = m_connection->database();
    if (!db.isOpen()) {
        m_lastError = QStringLiteral("Die Verbindung zur Datenbank ist nicht geöffnet");
        return false;
    }
    if (m_connection->dialect() != m_dialect) {
        m_dialect = m_connection->dialect();
        prepare();
    }

    // SQLite's rows are read one by one as they are stepped through. A
    // server's come in one piece: Qt's driver would otherwise take them one
    // network message per row, which costs more than holding the rows of
    // one statement.
    const bool forwardOnly = m_dialect != JetSql::Dialect::Postgres;
    std::optional<QSqlQuery> once;
    QSqlQuery* used = nullptr;
    bool ok = false;
    if (m_parameters && !m_occurrences.isEmpty()) {
        // Run again (one insert per row of an import), the statement keeps
        // its prepared query and only binds new values.
        if (!m_prepared || m_preparedFor != db.connectionName()) {
            m_prepared.emplace(db);
            m_prepared->setForwardOnly(forwardOnly);
            m_preparedFor = db.connectionName();
            if (!m_prepared->prepare(m_translated)) {
                m_lastError = errorText(m_prepared->lastError());
                m_prepared.reset();
                qCDebug(lc) << "statement failed:" << m_translated << "-" << m_lastError;
                return false;
            }
        }
        used = &*m_prepared;
        for (qsizetype i = 0; i < m_occurrences.size(); ++i) {
            const QVariant value = m_values.at(m_keys.indexOf(m_occurrences.at(i).key));
            used->bindValue(static_cast<int>(i), storable(value));
        }
        ok = used->exec();
    } else {
        once.emplace(db);
        once->setForwardOnly(forwardOnly);
        used = &*once;
        ok = used->exec(m_translated);
    }
    QSqlQuery& query = *used;
    if (!ok) {
        m_lastError = errorText(query.lastError());
        qCDebug(lc) << "statement failed:" << m_translated << "-" << m_lastError;
        query.finish();
        return false;
    }

    if (!visit) {
        m_rowsAffected = query.numRowsAffected();
        if (m_dialect == JetSql::Dialect::Postgres) {
            // The insert returned its row (see JetSql::toPostgres).
            if (query.isSelect() && query.next()) {
                const int id = query.record().indexOf(QStringLiteral("id"));
                if (id >= 0)
                    m_lastInsertId = query.value(id);
            }
        } else {
            m_lastInsertId = query.lastInsertId();
        }
        query.finish();
        return true;
    }

    const QSqlRecord record = query.record();
    const int count = record.count();
    auto columns = QSharedPointer<QStringList>::create();
    for (int column = 0; column < count; ++column)
        columns->append(record.fieldName(column));
    // One row object, refilled: a visitor that keeps a copy makes the next
    // fill detach, so what it kept never changes.
    SqlRow row(columns, QVariantList(count));
    while (query.next()) {
        for (int column = 0; column < count; ++column)
            row.m_values[column] = query.value(column);
        row.m_converted.clear();
        (*visit)(row);
    }
    if (query.lastError().isValid()) {
        m_lastError = errorText(query.lastError());
        query.finish();
        return false;
    }
    query.finish();
    return true;
}
