/*
 * Runs Jet-dialect statements on a TADOConnection. setSQL stores the text, and prepareStatement
 * translates it once and turns each :name into a numbered placeholder. setParameter fills one
 * value per distinct name, and run prepares, binds and executes. Open copies every result row into
 * m_rows, so Next, Eof and FieldByName work on memory only, while ExecSQL keeps only the
 * affected-row count and the insert ID. New text or a change of parameter checking closes the
 * query and forgets all values, so parameters must be set after setSQL.
 */
#include "database/TADOQuery.h"

#include "database/JetSql.h"
#include "database/TADOConnection.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A parameter name starts with a letter or underscore, so ":1" stays plain text; digits may follow
// later.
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
    // The caller has already seen the opener at i; a "-" or "/" here means a line or block
    // comment. A comment that is never closed runs to the end of the text.
    const QChar open = text[i];
    const qsizetype n = text.size();
    if (open == u'-' || open == u'/') {
        const bool line = open == u'-';
        const qsizetype end = line ? text.indexOf(u'\n', i) : text.indexOf(QStringLiteral("*/"), i + 2);
        const qsizetype stop = end < 0 ? n : (line ? end : end + 2);
        out += QStringView(text).mid(i, stop - i);
        return stop;
    }
    // Only a bracket closes with another character. Quotes and backticks close with themselves,
    // and a doubled "]" is not read as an escape.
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
    // An invalid QVariant, which is what an unset parameter holds, goes out as NULL.
    if (!value.isValid())
        return QVariant();
    switch (value.metaType().id()) {
    case QMetaType::QString:
        // Qt's SQL layer would store a null QString as NULL.
        return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // A plain date is stored as its midnight, so it reads back in the same ISO form as a
        // date-time. An invalid date-time becomes NULL.
        const QDateTime moment = value.metaType().id() == QMetaType::QDate
            ? QDateTime(value.toDate(), QTime(0, 0))
            : value.toDateTime();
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

QString errorText(const QSqlError& error)
{
    const QString database = error.databaseText();
    // The driver's own message comes first; Qt's general text is used only when the driver gives
    // none.
    return database.isEmpty() ? error.text() : database;
}

} // namespace

TADOQuery::TADOQuery(TADOConnection& connection, QString name)
    : m_connection(connection)
    , m_name(std::move(name))
{
}

void TADOQuery::setSQL(const QStringList& lines)
{
    setSQL(lines.join(u'\n'));
}

void TADOQuery::setSQL(const QString& text)
{
    // Closing first drops rows read under the old text; prepareStatement then clears every
    // parameter value.
    Close();
    m_jet = text;
    prepareStatement();
}

void TADOQuery::setParamCheck(bool on)
{
    Close();
    m_paramCheck = on;
    // The same text is parsed again, so switching on finds its parameters and switching off drops
    // them along with their values.
    prepareStatement();
}

void TADOQuery::prepareStatement()
{
    m_occurrences.clear();
    m_keys.clear();
    m_spelled.clear();
    m_values.clear();

    // Blank text is not translated and leaves m_sqlite empty, which run() reports as a query
    // without a statement.
    const QString translated = m_jet.trimmed().isEmpty() ? QString() : jetToSqlite(m_jet);
    if (!m_paramCheck) {
        m_sqlite = translated;
        return;
    }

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
            // Example: "a = :Id OR b = :id" gives one key "id", spelled "Id", with one value slot
            // and two occurrences. The text becomes "a = :tsmsp0 OR b = :tsmsp1", and both
            // placeholders get the same value.
            if (!m_keys.contains(key)) {
                m_keys << key;
                m_spelled << spelled;
                m_values << QVariant();
            }
            // The placeholder number is the occurrence index, which run() counts the same way when
            // it binds.
            out += QStringLiteral(":tsmsp%1").arg(m_occurrences.size());
            m_occurrences.append({key, spelled});
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    m_sqlite = out;
}

QStringList TADOQuery::ParameterNames() const
{
    return m_spelled;
}

bool TADOQuery::setParameter(const QString& name, const QVariant& value)
{
    QString key = name.toCaseFolded();
    // The name is folded first and a leading colon is accepted, so ":ID" and "id" both name a
    // parameter written as :Id.
    if (key.startsWith(u':'))
        key.remove(0, 1);
    const qsizetype index = m_keys.indexOf(key);
    if (index < 0) {
        m_lastError = QStringLiteral("Parameter %1 kommt in der Abfrage %2 nicht vor").arg(name, m_name);
        return false;
    }
    m_values[index] = value;
    return true;
}

bool TADOQuery::Open()
{
    return run(true);
}

bool TADOQuery::ExecSQL()
{
    return run(false);
}

bool TADOQuery::run(bool wantRows)
{
    Close();
    // Results of the previous run are reset before any check, so a failed call leaves no stale
    // count, ID or error behind.
    m_rowsAffected = 0;
    m_lastInsertId = QVariant();
    m_lastError.clear();

    if (m_sqlite.trimmed().isEmpty()) {
        m_lastError = QStringLiteral("Die Abfrage %1 hat keine Anweisung").arg(m_name);
        return false;
    }
    const QSqlDatabase db = m_connection.database();
    if (!db.isOpen()) {
        m_lastError = QStringLiteral("Die Verbindung zur Datenbank ist nicht geöffnet");
        return false;
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = false;
    // Without parameter checking, or when no parameters were found, the text runs directly without
    // a prepare step.
    if (m_paramCheck && !m_occurrences.isEmpty()) {
        ok = query.prepare(m_sqlite);
        if (ok) {
            for (qsizetype i = 0; i < m_occurrences.size(); ++i) {
                // Each occurrence looks up the value of its distinct name; the key is always in
                // m_keys because prepareStatement put it there.
                const QVariant value = m_values.at(m_keys.indexOf(m_occurrences.at(i).key));
                query.bindValue(QStringLiteral(":tsmsp%1").arg(i), storable(value));
            }
            ok = query.exec();
        }
    } else {
        ok = query.exec(m_sqlite);
    }
    if (!ok) {
        m_lastError = errorText(query.lastError());
        return false;
    }

    if (!wantRows) {
        m_rowsAffected = query.numRowsAffected();
        m_lastInsertId = query.lastInsertId();
        return true;
    }

    const QSqlRecord record = query.record();
    for (int column = 0; column < record.count(); ++column)
        m_fieldNames << record.fieldName(column);
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int column = 0; column < record.count(); ++column)
            row << query.value(column);
        m_rows << row;
    }
    // An error while stepping through the rows counts as a failure: partial rows are discarded and
    // the query stays inactive.
    if (query.lastError().isValid()) {
        m_lastError = errorText(query.lastError());
        m_fieldNames.clear();
        m_rows.clear();
        return false;
    }
    m_active = true;
    m_row = 0;
    return true;
}

void TADOQuery::Close()
{
    m_active = false;
    m_fieldNames.clear();
    m_rows.clear();
    m_row = 0;
}

void TADOQuery::Next()
{
    if (m_row < m_rows.size())
        ++m_row;
}

TADOField TADOQuery::FieldByName(const QString& name) const
{
    // With no current row, or for an unknown name, the default field comes back, and its exists()
    // is false.
    if (Eof())
        return {};
    for (qsizetype column = 0; column < m_fieldNames.size(); ++column) {
        // Names compare without regard to case; when two columns share a name, the first one wins.
        if (m_fieldNames.at(column).compare(name, Qt::CaseInsensitive) == 0)
            return TADOField(m_fieldNames.at(column), m_rows.at(m_row).at(column));
    }
    return {};
}
