#include "database/DatabaseFileCheck.h"

#include "database/DatabaseConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtEndian>

namespace {

constexpr int kHeaderSize = 100;
constexpr int kApplicationIdOffset = 68;

DatabaseFileCheck::Verdict verdict(DatabaseFileCheck::Kind kind, QString reason = {}, bool marked = false)
{
    return {kind, marked, std::move(reason)};
}

// The columns each table of ours had in the earlier builds, in order. The
// additions of a later step may be missing from the end (each ran as a
// statement of its own, so a run may have stopped between two of them).
struct KnownTable
{
    QLatin1StringView name;
    QStringList columns;
    qsizetype firstStepColumns;
};

const QList<KnownTable>& knownTables()
{
    using namespace Qt::StringLiterals;
    static const QList<KnownTable> tables {
        {"tabellenversion"_L1, {u"TABLENAME"_s, u"VERSION"_s}, 2},
        {"textbaustein"_L1, {u"ID"_s, u"bezeichnung"_s, u"nachricht"_s}, 3},
        {"verteilerliste"_L1, {u"ID"_s, u"bezeichnung"_s}, 2},
        {"verteilerlistedaten"_L1,
         {u"ID"_s, u"verteilerlisteID"_s, u"title"_s, u"firstname"_s, u"lastname"_s, u"fullname"_s, u"companyname"_s,
          u"fileas"_s, u"phone"_s},
         9},
        {"kontakte"_L1,
         {u"ID"_s, u"title"_s, u"firstname"_s, u"lastname"_s, u"fullname"_s, u"companyname"_s, u"birthday"_s,
          u"fileas"_s, u"phone"_s, u"group"_s, u"telefon"_s, u"telefax"_s},
         9},
        {"gruppen"_L1, {u"ID"_s, u"groupname"_s}, 2},
    };
    return tables;
}

const KnownTable* knownTable(const QString& name)
{
    for (const KnownTable& table : knownTables()) {
        if (name.compare(table.name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

bool hasOurColumns(const KnownTable& table, const QSqlRecord& record)
{
    const qsizetype count = record.count();
    if (count < table.firstStepColumns || count > table.columns.size())
        return false;
    for (int i = 0; i < count; ++i) {
        if (record.fieldName(i).compare(table.columns.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// Why an unmarked file is not an earlier file of ours; empty when it is.
// Ours: no tables at all, or at least one table of ours, and every table
// with one of our names holds exactly our columns, and the version table
// names only our tables. Tables with other names are left to whoever made
// them.
QString whyNotOurs(DatabaseConnection& connection, const QStringList& tables)
{
    const QSqlDatabase db = connection.database();
    bool anyOfOurs = false;
    for (const QString& name : tables) {
        const KnownTable* table = knownTable(name);
        if (!table)
            continue;
        anyOfOurs = true;
        if (!hasOurColumns(*table, db.record(name)))
            return QStringLiteral("enthält eine Tabelle %1 mit fremden Spalten").arg(name);
        if (table->name == QLatin1StringView("tabellenversion")) {
            QSqlQuery names(db);
            names.setForwardOnly(true);
            if (!names.exec(QStringLiteral("SELECT TABLENAME FROM \"%1\"").arg(name)))
                return names.lastError().text();
            while (names.next()) {
                const KnownTable* listed = knownTable(names.value(0).toString());
                if (!listed || listed->name == QLatin1StringView("tabellenversion"))
                    return QStringLiteral("führt fremde Tabellen in %1").arg(name);
            }
        }
    }
    if (!tables.isEmpty() && !anyOfOurs)
        return QStringLiteral("enthält fremde Tabellen");
    return {};
}

} // namespace

DatabaseFileCheck::Verdict DatabaseFileCheck::inspect(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return verdict(Kind::Missing);
    if (!info.isFile())
        return verdict(Kind::Foreign, QStringLiteral("ist keine Datei"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return verdict(Kind::Unreadable, file.errorString());
    const QByteArray header = file.read(kHeaderSize);
    if (header.isEmpty() && file.size() == 0)
        return verdict(Kind::Ours); // an empty file holds nothing to lose
    if (header.size() < kHeaderSize || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return verdict(Kind::Foreign, QStringLiteral("ist keine SQLite-Datenbank"));
    file.close();

    const quint32 applicationId = qFromBigEndian<quint32>(header.constData() + kApplicationIdOffset);
    if (applicationId == kApplicationId)
        return verdict(Kind::Ours, {}, true);
    if (applicationId != 0)
        return verdict(Kind::Foreign, QStringLiteral("gehört zu einem anderen Programm"));

    // Unmarked: an earlier file of ours shows itself by its tables, and a
    // file whose tables cannot be read cannot show that.
    DatabaseConnection connection(QStringLiteral("DatabaseFileCheck"));
    std::optional<QStringList> listed;
    if (!connection.open(path, DatabaseConnection::OpenMode::ReadOnly) || !(listed = connection.tables())) {
        // Locked by another program: not known to be foreign, and just as
        // untouchable. An unmarked file that does not read is not ours.
        const bool locked = connection.lastErrorKind() == DatabaseError::Kind::Locked;
        return verdict(locked ? Kind::Unreadable : Kind::Foreign, connection.lastError());
    }
    QStringList tables = *listed;
    tables.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("sqlite_")); });
    const QString foreign = whyNotOurs(connection, tables);
    connection.close();
    if (foreign.isEmpty())
        return verdict(Kind::Ours);
    return verdict(Kind::Foreign, foreign);
}
