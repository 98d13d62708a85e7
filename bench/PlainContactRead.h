#pragma once

// The floor of a read of the own contacts: one plain statement that reads
// the columns the program reads, every value of every row by position, and
// sorts each folder's rows by the collation keys of the order the tree
// shows. Shared by the benchmarks of the file and of the server.

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// The columns the program reads, in one plain statement.
const QString kContactColumns =
    u"SELECT ID, \"group\", title, firstname, lastname, companyname, birthday, phone, telefon, telefax, fileas "
    "FROM kontakte"_s;

struct SortedRow
{
    qint64 id = 0;
    QString lastName;
};

// Reads every value of every row by position and keeps what the order
// needs, by folder (NULL and 1 together, as the tree shows them).
QHash<qint64, std::vector<SortedRow>> readByFolder(QSqlQuery& q)
{
    QHash<qint64, std::vector<SortedRow>> folders;
    while (q.next()) {
        SortedRow row;
        row.id = q.value(0).toLongLong();
        const QVariant group = q.value(1);
        for (int i = 2; i <= 10; ++i) {
            if (i == 4)
                row.lastName = q.value(i).toString();
            else
                benchmark::DoNotOptimize(q.value(i));
        }
        const qint64 folder = group.isNull() ? 1 : group.toLongLong();
        folders[folder].push_back(std::move(row));
    }
    return folders;
}

// German, case-insensitive by last name, equal ones in binary order, then
// by ID: the order the tree shows.
void sortFolder(const QCollator& collator, std::vector<SortedRow>& rows)
{
    struct Keyed
    {
        QCollatorSortKey key;
        SortedRow* row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (SortedRow& row : rows)
        keyed.push_back({collator.sortKey(row.lastName), &row});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int c = a.key.compare(b.key))
            return c < 0;
        if (const int c = a.row->lastName.compare(b.row->lastName))
            return c < 0;
        return a.row->id < b.row->id;
    });
    benchmark::DoNotOptimize(keyed.data());
}

// The whole floor on an open connection.
inline void readSortedPlain(QSqlQuery& q, const QString& statement, const QCollator& collator)
{
    q.setForwardOnly(true);
    q.exec(statement);
    QHash<qint64, std::vector<SortedRow>> folders = readByFolder(q);
    for (std::vector<SortedRow>& rows : folders)
        sortFolder(collator, rows);
    benchmark::DoNotOptimize(folders.size());
}

// The floor measured: the whole read on an open connection, each iteration.
inline void measurePlainRead(benchmark::State& state, const QSqlDatabase& db)
{
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        QSqlQuery q(db);
        readSortedPlain(q, kContactColumns, collator);
    }
}

} // namespace
