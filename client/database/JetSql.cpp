/*
 * Translates statements written in the Jet dialect into SQLite or PostgreSQL text, and sets up the
 * SQLite side of Jet's text order. Every statement first has its double-quoted literals rewritten,
 * so the later regular expressions and scanners only ever meet single-quoted literals and
 * bracketed names. After that, a CREATE TABLE has its column list split and rewritten, an ALTER
 * TABLE ... ADD has its one column rewritten, and any other statement has its top-level ORDER BY
 * terms given the Jet collation. PostgreSQL output also loses its closing ';', has its names
 * lowered and quoted, and gets RETURNING * on inserts. registerFunctions hands a JetTextOrder to
 * SQLite, which owns it from then on, and adds lcase and ucase.
 */
#include "database/JetSql.h"

#include "database/JetTextOrder.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringDecoder>
#include <QStringList>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Rewrites "double-quoted" literals as 'single-quoted' ones; everything else,
// including 'literals' and [names], is copied unchanged.
QString convertLiterals(const QString& statement)
{
    // A single scan with i as the cursor. Single-quoted literals and bracketed names are copied up
    // to their closing character. Double-quoted literals are collected, then written back
    // single-quoted. An unterminated literal or name simply runs to the end of the statement.
    QString out;
    out.reserve(statement.size() + 8);
    const qsizetype n = statement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = statement[i];
        if (c == u'\'' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            out += c;
            for (++i; i < n; ++i) {
                out += statement[i];
                if (statement[i] == close) {
                    // Only a single quote can be doubled. In 'it''s' the doubled quote is copied
                    // and the scan stays inside the literal instead of ending at the first quote.
                    if (close == u'\'' && i + 1 < n && statement[i + 1] == u'\'') {
                        out += statement[++i]; // '' inside a literal
                        continue;
                    }
                    break;
                }
            }
        } else if (c == u'"') {
            QString literal;
            for (++i; i < n; ++i) {
                if (statement[i] == u'"') {
                    if (i + 1 < n && statement[i + 1] == u'"') {
                        literal += u'"';
                        ++i;
                        continue;
                    }
                    break;
                }
                literal += statement[i];
            }
            // A doubled "" has already become one ", and each ' is now doubled. For example "it's"
            // becomes 'it''s' and "a""b" becomes 'a"b'.
            literal.replace(u'\'', QStringLiteral("''"));
            out += u'\'' + literal + u'\'';
        } else {
            out += c;
        }
    }
    return out;
}

// Splits a column list at the commas that are not inside parentheses,
// literals or brackets.
QStringList splitDefinitions(const QString& body)
{
    // depth keeps commas inside parentheses together, so CHECK (a, b) stays one part. A doubled ''
    // inside a literal closes and at once reopens the quote, which leaves the split unchanged. For
    // example "ID COUNTER, name VARCHAR (50), CONSTRAINT pk PRIMARY KEY (ID)" gives three trimmed
    // parts.
    QStringList parts;
    QString current;
    int depth = 0;
    QChar quote;
    for (const QChar c : body) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

// Lets [ID] and ID compare equal once both are lower-cased.
QString bare(const QString& name)
{
    QString result = name.trimmed();
    if (result.startsWith(u'[') && result.endsWith(u']'))
        result = result.mid(1, result.size() - 2);
    return result;
}

// Capture 1 is the column name, bracketed or running up to a blank or '('. Capture 2 is the rest
// of the definition.
const QRegularExpression kColumn(QStringLiteral(R"(^(\[[^\]]+\]|[^\s(]+)\s+(.*)$)"),
                                 QRegularExpression::DotMatchesEverythingOption);
// Capture 1 is whatever follows COUNTER, for example NOT NULL, and is carried over into the
// translated column.
const QRegularExpression kCounter(QStringLiteral(R"(^COUNTER\b(.*)$)"),
                                  QRegularExpression::CaseInsensitiveOption
                                      | QRegularExpression::DotMatchesEverythingOption);
// Capture 1 is the declared length.
const QRegularExpression kVarchar(QStringLiteral(R"(^VARCHAR\s*\(\s*(\d+)\s*\)(.*)$)"),
                                  QRegularExpression::CaseInsensitiveOption
                                      | QRegularExpression::DotMatchesEverythingOption);
// Matches a key on one column only. Capture 1 is the constraint name and capture 2 the column. A
// key over several columns does not match and is kept as written.
const QRegularExpression kPrimaryKey(QStringLiteral(R"(^CONSTRAINT\s+(\S+)\s+PRIMARY\s+KEY\s*\(\s*([^),]+?)\s*\)$)"),
                                     QRegularExpression::CaseInsensitiveOption);
// Capture 1 runs from CREATE up to the table name and is kept verbatim. The greedy capture 2 is
// everything between the first '(' and the last ')'. A trailing ';' falls outside both captures
// and so is dropped from the result.
const QRegularExpression
    kCreateTable(QStringLiteral(R"(^(\s*CREATE\s+TABLE\s+(?:\[[^\]]+\]|[^\s(]+)\s*)\((.*)\)\s*;?\s*$)"),
                 QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
// Capture 1 is the statement head up to the column. Capture 2 is the single column definition
// without a trailing ';'.
const QRegularExpression
    kAddColumn(QStringLiteral(R"(^(\s*ALTER\s+TABLE\s+(?:\[[^\]]+\]|\S+)\s+ADD\s+(?:COLUMN\s+)?)(.*?)\s*;?\s*$)"),
               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);

// A VARCHAR (n) column keeps its type name and gets a length check.
QString limitLength(const QString& definition)
{
    // For example "name VARCHAR (50)" becomes "name VARCHAR(50) CHECK (length(name) <= 50)". A
    // definition that is not a VARCHAR column is returned unchanged.
    const QRegularExpressionMatch column = kColumn.match(definition);
    if (!column.hasMatch())
        return definition;
    const QRegularExpressionMatch varchar = kVarchar.match(column.captured(2));
    if (!varchar.hasMatch())
        return definition;
    const QString name = column.captured(1);
    return QStringLiteral("%1 VARCHAR(%2) CHECK (length(%1) <= %2)%3")
        .arg(name, varchar.captured(1), varchar.captured(3));
}

QString translateCreateTable(const QRegularExpressionMatch& create)
{
    // Three passes. The first collects the counter columns. The second drops their one-column
    // primary key constraints, remembering each constraint's name. The third rewrites each
    // remaining definition. The second pass must finish before the third so a key written after
    // its column is still found.
    const QStringList definitions = splitDefinitions(create.captured(2));

    QStringList counters;
    for (const QString& definition : definitions) {
        const QRegularExpressionMatch column = kColumn.match(definition);
        if (column.hasMatch() && kCounter.match(column.captured(2)).hasMatch())
            counters << bare(column.captured(1)).toLower();
    }

    // The key constraint of a counter column moves into the column, where
    // SQLite wants it for AUTOINCREMENT.
    QHash<QString, QString> keyNames;
    QStringList kept;
    for (const QString& definition : definitions) {
        const QRegularExpressionMatch key = kPrimaryKey.match(definition);
        if (key.hasMatch() && counters.contains(bare(key.captured(2)).toLower())) {
            keyNames.insert(bare(key.captured(2)).toLower(), key.captured(1));
            continue;
        }
        kept << definition;
    }

    QStringList translated;
    for (const QString& definition : std::as_const(kept)) {
        const QRegularExpressionMatch column = kColumn.match(definition);
        const QRegularExpressionMatch counter =
            column.hasMatch() ? kCounter.match(column.captured(2)) : QRegularExpressionMatch();
        if (counter.hasMatch()) {
            const QString keyName = keyNames.value(bare(column.captured(1)).toLower());
            const QString constraint = keyName.isEmpty() ? QString() : QStringLiteral(" CONSTRAINT ") + keyName;
            // For example "ID COUNTER" with "CONSTRAINT pk PRIMARY KEY (ID)" becomes "ID INTEGER
            // CONSTRAINT pk PRIMARY KEY AUTOINCREMENT". A counter without such a constraint gets
            // no CONSTRAINT name.
            translated << QStringLiteral("%1 INTEGER%2 PRIMARY KEY AUTOINCREMENT%3")
                              .arg(column.captured(1), constraint, counter.captured(1));
        } else {
            translated << limitLength(definition);
        }
    }
    return create.captured(1) + u'(' + translated.join(QStringLiteral(", ")) + u')';
}

// Where the ORDER BY of the statement itself begins (outside literals,
// brackets and parentheses), or -1.
qsizetype orderByStart(const QString& statement)
{
    static const QRegularExpression orderBy(QStringLiteral(R"(\bORDER\s+BY\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // found is overwritten on every hit, so the last top-level ORDER BY wins. One inside
    // parentheses, such as in a subquery, is skipped because depth is above zero there. The
    // regular expression is tried only at an 'O', which keeps the scan cheap.
    qsizetype found = -1;
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && (c == u'O' || c == u'o')) {
            // Anchored at i, so only a keyword that starts exactly here counts.
            const QRegularExpressionMatch match = orderBy.match(statement, i, QRegularExpression::NormalMatch,
                                                                QRegularExpression::AnchorAtOffsetMatchOption);
            if (match.hasMatch())
                found = i;
        }
    }
    return found;
}

// The program's columns that hold no text, which PostgreSQL sorts without a
// collation (it refuses one there). SQLite applies a collation to text only.
bool namesColumnWithoutText(const QString& term)
{
    // Accepts a bare column or one qualified by a table, bracketed or not. For example k.[group]
    // names group and so is true. Any expression fails the match and so still gets the collation.
    static const QRegularExpression name(QStringLiteral(R"(^(?:(?:\[[^\]]+\]|\w+)\.)?(\[[^\]]+\]|\w+)$)"));
    const QRegularExpressionMatch match = name.match(term.trimmed());
    if (!match.hasMatch())
        return false;
    static const QStringList columns {QStringLiteral("id"), QStringLiteral("verteilerlisteid"),
                                      QStringLiteral("version"), QStringLiteral("group"), QStringLiteral("birthday")};
    return columns.contains(bare(match.captured(1)).toLower());
}

// Jet sorts text without regard to case and in the order of the language;
// every term of the ORDER BY gets the collation that does the same. Jet and
// SQLite put NULL before every value; PostgreSQL is told to.
QString collateOrder(const QString& statement, JetSql::Dialect dialect)
{
    const qsizetype start = orderByStart(statement);
    if (start < 0)
        return statement;
    static const QRegularExpression head(QStringLiteral(R"(^ORDER\s+BY\s*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression term(QStringLiteral(R"(^(.*?)(\s+(?:ASC|DESC))?$)"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression collate(QStringLiteral(R"(\bCOLLATE\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The clause after ORDER BY is split into terms. Trailing blanks and ';' are set aside in end
    // and appended again unchanged.
    QString clause = statement.mid(start);
    const QRegularExpressionMatch keyword = head.match(clause);
    clause.remove(0, keyword.capturedLength());
    qsizetype kept = clause.size();
    while (kept > 0 && (clause.at(kept - 1).isSpace() || clause.at(kept - 1) == u';'))
        --kept;
    const QString end = clause.mid(kept);
    clause.truncate(kept);

    QStringList terms;
    for (const QString& part : splitDefinitions(clause)) {
        const QRegularExpressionMatch match = term.match(part);
        // A term that already names a collation is left as written.
        if (collate.match(part).hasMatch() || !match.hasMatch()) {
            terms << part;
            continue;
        }
        // For example "lastname DESC" becomes "lastname COLLATE jet_german_ci DESC". On PostgreSQL
        // it also gets NULLS LAST, since a descending sort must put NULL last to keep it below
        // every value.
        const bool descending = match.captured(2).trimmed().compare(u"DESC", Qt::CaseInsensitive) == 0;
        const QString nulls = dialect == JetSql::Dialect::Postgres
                                  ? (descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST"))
                                  : QString();
        if (dialect == JetSql::Dialect::Postgres && namesColumnWithoutText(match.captured(1)))
            terms << part + nulls;
        else
            terms << match.captured(1) + QStringLiteral(" COLLATE ") + QLatin1StringView(JetSql::kTextCollation)
                         + match.captured(2) + nulls;
    }
    return statement.left(start) + keyword.captured(0) + terms.join(QStringLiteral(", ")) + end;
}

// PostgreSQL: a COUNTER column becomes an identity column that takes a
// number given in an insert as well; its key constraint stays as written.
QString translateCreateTableForPostgres(const QRegularExpressionMatch& create)
{
    QStringList translated;
    // VARCHAR columns are left alone here, because PostgreSQL itself rejects a value longer than
    // the declared length.
    for (const QString& definition : splitDefinitions(create.captured(2))) {
        const QRegularExpressionMatch column = kColumn.match(definition);
        const QRegularExpressionMatch counter =
            column.hasMatch() ? kCounter.match(column.captured(2)) : QRegularExpressionMatch();
        if (counter.hasMatch())
            translated << QStringLiteral("%1 INTEGER GENERATED BY DEFAULT AS IDENTITY%2")
                              .arg(column.captured(1), counter.captured(1));
        else
            translated << definition;
    }
    return create.captured(1) + u'(' + translated.join(QStringLiteral(", ")) + u')';
}

// PostgreSQL folds names without quotes to lower case: a [bracketed] name
// becomes a "quoted" one in lower case, so that it names the same column as
// the same name written without brackets ([group] is a keyword there).
// Jet's Lcase and Ucase become lower and upper.
QString namesForPostgres(const QString& statement)
{
    // Runs after convertLiterals, so any double quote it writes can only delimit a name.
    // Single-quoted literals are copied whole, stepping over each doubled ''. A [name] is
    // lower-cased with its own " doubled, so [Group] becomes "group". An unclosed '[' quotes the
    // rest of the statement.
    QString out;
    out.reserve(statement.size() + 8);
    const qsizetype n = statement.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = statement[i];
        if (c == u'\'') {
            qsizetype end = i + 1;
            while (end < n) {
                if (statement[end] == u'\'' && !(end + 1 < n && statement[end + 1] == u'\''))
                    break;
                end += statement[end] == u'\'' ? 2 : 1;
            }
            // std::min covers a literal that is never closed.
            out += QStringView(statement).mid(i, std::min(end + 1, n) - i);
            i = end + 1;
        } else if (c == u'[') {
            const qsizetype end = statement.indexOf(u']', i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += u'"' + statement.mid(i + 1, stop - i - 1).toLower().replace(u'"', QStringLiteral("\"\"")) + u'"';
            i = stop + 1;
        } else if (c.isLetter() || c == u'_') {
            qsizetype end = i + 1;
            while (end < n && (statement[end].isLetterOrNumber() || statement[end] == u'_'))
                ++end;
            const QStringView word = QStringView(statement).mid(i, end - i);
            qsizetype next = end;
            while (next < n && statement[next].isSpace())
                ++next;
            // Lcase and Ucase are renamed only when a '(' follows, possibly after blanks. A column
            // that merely bears one of these names is kept.
            const bool call = next < n && statement[next] == u'(';
            if (call && word.compare(u"Lcase", Qt::CaseInsensitive) == 0)
                out += QStringLiteral("lower");
            else if (call && word.compare(u"Ucase", Qt::CaseInsensitive) == 0)
                out += QStringLiteral("upper");
            else
                out += word;
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

QString JetSql::toSqlite(const QString& jetStatement)
{
    // Literals come first, so none of the patterns below sees a double-quoted one. Table
    // definitions never get a collation; every other statement goes through collateOrder.
    const QString statement = convertLiterals(jetStatement);
    if (const QRegularExpressionMatch create = kCreateTable.match(statement); create.hasMatch())
        return translateCreateTable(create);
    if (const QRegularExpressionMatch add = kAddColumn.match(statement); add.hasMatch())
        return add.captured(1) + limitLength(add.captured(2).trimmed());
    return collateOrder(statement, Dialect::Sqlite);
}

QString JetSql::toPostgres(const QString& jetStatement)
{
    QString statement = convertLiterals(jetStatement);
    // A statement is prepared on its own, where a closing ';' is no part of it.
    qsizetype end = statement.size();
    while (end > 0 && (statement.at(end - 1).isSpace() || statement.at(end - 1) == u';'))
        --end;
    statement.truncate(end);

    // An ALTER TABLE ... ADD passes through untranslated apart from its literals and names.
    if (const QRegularExpressionMatch create = kCreateTable.match(statement); create.hasMatch())
        statement = translateCreateTableForPostgres(create);
    else if (!kAddColumn.match(statement).hasMatch())
        statement = collateOrder(statement, Dialect::Postgres);
    // Names are converted last, since the patterns above expect bracketed names.
    statement = namesForPostgres(statement);

    // The driver cannot say which number an insert drew; the row says it.
    static const QRegularExpression insert(QStringLiteral(R"(^\s*INSERT\s+INTO\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The ';' was stripped above, so RETURNING lands inside the statement rather than after its
    // end.
    if (insert.match(statement).hasMatch())
        statement += QStringLiteral(" RETURNING *");
    return statement;
}

QString JetSql::translate(const QString& jetStatement, Dialect dialect)
{
    return dialect == Dialect::Postgres ? toPostgres(jetStatement) : toSqlite(jetStatement);
}

namespace {

template <QString (QString::*Convert)() const&>
void convertCase(sqlite3_context* context, int, sqlite3_value** arguments)
{
    // NULL stays NULL. Text is read with its byte length and case-mapped by QString, so letters
    // outside ASCII change case too. SQLITE_TRANSIENT makes SQLite copy the result before
    // converted goes away.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const QByteArray converted = (QString::fromUtf8(text, sqlite3_value_bytes(arguments[0])).*Convert)().toUtf8();
    sqlite3_result_text(context, converted.constData(), static_cast<int>(converted.size()), SQLITE_TRANSIENT);
}

// Jet's text order. SQLite hands over its own UTF-8, which is decoded on
// the stack: a sort compares each name many times.
int compareText(void* order, int leftBytes, const void* left, int rightBytes, const void* right)
{
    // UTF-8 never takes fewer bytes than UTF-16 takes code units.
    QVarLengthArray<QChar, 256> leftText(std::max(leftBytes, 0));
    QVarLengthArray<QChar, 256> rightText(std::max(rightBytes, 0));
    // Stateless, so nothing left over from decoding the left text can affect the right one. Each
    // appendToBuffer call returns the end of what it wrote.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar* leftEnd =
        decoder.appendToBuffer(leftText.data(), QByteArrayView(static_cast<const char*>(left), leftBytes));
    const QChar* rightEnd =
        decoder.appendToBuffer(rightText.data(), QByteArrayView(static_cast<const char*>(right), rightBytes));
    const QStringView a(leftText.data(), leftEnd);
    const QStringView b(rightText.data(), rightEnd);
    // order is the JetTextOrder given as the collation's data in registerFunctions.
    return static_cast<const JetTextOrder*>(order)->compare(a, b);
}

void deleteOrder(void* order)
{
    // SQLite's destructor for the collation's data, run when it drops the collation.
    delete static_cast<JetTextOrder*>(order);
}

} // namespace

bool JetSql::registerFunctions(const QSqlDatabase& connection)
{
    // Only the Qt SQLite driver reports its handle as a sqlite3*; any other driver, or a closed
    // connection, ends here with false.
    if (!connection.isOpen() || !connection.driver())
        return false;
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* db = *static_cast<sqlite3* const*>(handle.data());
    if (!db)
        return false;
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // On success SQLite owns order and frees it through deleteOrder.
    auto* order = new JetTextOrder;
    if (sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, order, &compareText, &deleteOrder) != SQLITE_OK) {
        delete order; // unlike its other interfaces, SQLite leaves this to the caller
        return false;
    }
    // lcase and ucase take one argument each. If lcase fails, ucase is not registered, and the
    // collation registered above stays in place.
    return sqlite3_create_function_v2(db, "lcase", 1, flags, nullptr, &convertCase<&QString::toLower>, nullptr, nullptr,
                                      nullptr)
               == SQLITE_OK
           && sqlite3_create_function_v2(db, "ucase", 1, flags, nullptr, &convertCase<&QString::toUpper>, nullptr,
                                         nullptr, nullptr)
                  == SQLITE_OK;
}
