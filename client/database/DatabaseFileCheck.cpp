#include "database/DatabaseFileCheck.h"

#include "database/DatabaseConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

namespace {

constexpr int kHeaderSize = 100;
constexpr int kApplicationIdOffset = 68;

DatabaseFileCheck::Verdict verdict(DatabaseFileCheck::Kind kind, QString reason = {}, bool marked = false)
{
    return {kind, marked, std::move(reason)};
}

bool holdsOurTables(const QStringList& tables)
{
    static const QStringList ours {
        QStringLiteral("tabellenversion"),     QStringLiteral("textbaustein"), QStringLiteral("verteilerliste"),
        QStringLiteral("verteilerlistedaten"), QStringLiteral("kontakte"),     QStringLiteral("gruppen"),
    };
    for (const QString& table : tables) {
        if (ours.contains(table))
            return true;
    }
    return false;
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
    if (!connection.open(path, DatabaseConnection::OpenMode::ReadOnly) || !(listed = connection.tables()))
        return verdict(Kind::Foreign, connection.lastError());
    connection.close();
    QStringList tables = *listed;
    tables.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("sqlite_")); });
    if (tables.isEmpty() || holdsOurTables(tables))
        return verdict(Kind::Ours);
    return verdict(Kind::Foreign, QStringLiteral("enthält fremde Tabellen"));
}
