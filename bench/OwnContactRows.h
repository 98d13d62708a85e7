/*
 * Writes the benchmark address book inside one transaction. The QSqlDatabase overload works on any
 * open connection. The file overload opens a temporary SQLite connection named "fill", fills it,
 * and drops the connection once its handle is gone.
 */
#pragma once

// The address book the benchmarks measure: 50,000 own contacts in 200
// folders (the first folder's contacts filed under the root), written
// straight into a database file of ours.

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

constexpr int kFolders = 200;
constexpr int kContactsPerFolder = 250;

// Fills the own contacts through an open connection of either engine.
inline void fillOwnContacts(QSqlDatabase& db)
{
    using namespace Qt::StringLiterals;
    db.transaction();
    QSqlQuery folder(db);
    QSqlQuery contact(db);
    folder.prepare(u"INSERT INTO gruppen (groupname) VALUES (?) RETURNING ID"_s);
    contact.prepare(
        u"INSERT INTO kontakte (\"group\",title,firstname,lastname,companyname,birthday,fileas,phone,telefon,telefax) VALUES (?,?,?,?,?,?,?,?,?,?)"_s);
    int n = 0;
    for (int f = 0; f < kFolders; ++f) {
        folder.addBindValue(u"Ordner %1"_s.arg(f, 3, 10, QChar(u'0')));
        folder.exec();
        // f == 0 is tested first, so folder 0's contacts get a NULL group even though its folder
        // row exists; a RETURNING that yields no row also gives NULL.
        const QVariant group = f == 0 || !folder.next() ? QVariant() : folder.value(0);
        // Frees the result so the prepared statement can be run again for the next folder.
        folder.finish();
        for (int c = 0; c < kContactsPerFolder; ++c, ++n) {
            contact.addBindValue(group);
            contact.addBindValue(n % 2 ? u"Frau"_s : u"Herr"_s);
            contact.addBindValue(u"Vorname%1"_s.arg(n));
            // Scatters last names against insert order, e.g. n = 7 gives 55433 % 50000 = 5433.
            contact.addBindValue(u"Nachname%1"_s.arg((n * 7919) % 50000));
            contact.addBindValue(u"Firma %1"_s.arg(n % 97));
            // For n = 13: 1963-02-14T00:00:00.000.
            contact.addBindValue(QDate(1950 + n % 50, 1 + n % 12, 1 + n % 28).toString(Qt::ISODate)
                                 + u"T00:00:00.000"_s);
            contact.addBindValue(u"Nachname%1, Vorname%1"_s.arg(n));
            contact.addBindValue(u"0171 %1"_s.arg(n));
            contact.addBindValue(u"030 %1"_s.arg(n));
            // Only odd rows get a fax number; even rows bind an empty QString.
            contact.addBindValue(n % 2 ? u"040 %1"_s.arg(n) : QString());
            contact.exec();
        }
    }
    db.commit();
}

inline void fillOwnContacts(const QString& file)
{
    using namespace Qt::StringLiterals;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"fill"_s);
        db.setDatabaseName(file);
        db.open();
        fillOwnContacts(db);
    }
    // Called outside the block so no QSqlDatabase handle for "fill" is still alive.
    QSqlDatabase::removeDatabase(u"fill"_s);
}
