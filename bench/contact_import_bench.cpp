// Importing 20,000 rows of the German office suite's CSV export into a
// folder of the own contacts, as "tavrinsms-cli contacts import" does it
// (read, map, check against the folder and the file, store in one
// transaction), next to the floor: the same file read and split at its
// separators, and one transaction of plain inserts of the same columns.

#include "BenchDatabase.h"
#include "RatioReport.h"
#include "database/Database.h"
#include "transfer/ContactImportPlan.h"
#include "transfer/OwnContactTransfer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Both the rows written into the CSV and the count each benchmark checks.
constexpr int kRows = 20000;

// The benchmark database plus a CSV file in the same temporary folder.
struct Fixture : bench::BenchDatabase
{
    QString csv;

    Fixture()
    {
        csv = dir.filePath(u"kontakte.csv"_s);
        // The header row: quoted column names separated by semicolons, with CRLF line ends like
        // the rows.
        QByteArray text = "\xEF\xBB\xBF\"Anrede\";\"Vorname\";\"Nachname\";\"Firma\";\"Mobiltelefon\";"
                          "\"Telefon geschäftlich\";\"Telefon privat\";\"Fax geschäftlich\";\"Geburtstag\";"
                          "\"Jahrestag\"\r\n";
        for (int i = 0; i < kRows; ++i) {
            // For i = 1 the row is "Herr;Vorname1;Nachname1;Firma 1 GmbH;0171 1000001;089
            // 1000001;;089 91000001;2.2.1970;0.0.00". The private phone is always empty.
            text +=
                QStringLiteral("%1;Vorname%2;Nachname%2;Firma %3 GmbH;0171 %4;089 %4;;089 9%4;%5.%6.1970;0.0.00\r\n")
                    .arg(i % 2 ? u"Herr"_s : u"Frau"_s)
                    .arg(i)
                    .arg(i % 500)
                    .arg(1000000 + i)
                    .arg(1 + i % 28)
                    .arg(1 + i % 12)
                    .toUtf8();
        }
        QFile file(csv);
        // A failed or short write is only reported, so the import checks later show the problem.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(csv));
    }

    // Every import starts from an empty table.
    void emptyContacts() const
    {
        {
            // A separate connection on the same file, removed once its handle is out of scope.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"empty"_s);
            db.setDatabaseName(database->filePath());
            if (db.open())
                QSqlQuery(db).exec(u"DELETE FROM kontakte"_s);
        }
        QSqlDatabase::removeDatabase(u"empty"_s);
    }
};

Fixture& fixture()
{
    // Built once, on the first call; main calls it before timing starts.
    static Fixture f;
    return f;
}

void BM_ImportCsv(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Emptying the table is kept out of the timing, so each timed run imports into an empty
        // table.
        state.PauseTiming();
        f.emptyContacts();
        state.ResumeTiming();
        QFile file(f.csv);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the file");
        QString problem;
        std::optional<ContactImportPlan> plan = ContactImportPlan::read(file.readAll(), &problem);
        OwnContactTransfer transfer(*f.database);
        // A run counts as failed if parsing fails, storing fails, or fewer or more than kRows rows
        // were accepted.
        if (!plan || !transfer.store(*plan, OwnContactTransfer::kDefaultFolder) || plan->acceptedCount() != kRows)
            state.SkipWithError("the import did not store every row");
    }
    state.counters["rows"] = kRows;
}
// One import per repetition; main defaults to 5 repetitions.
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: split at the separators, insert the same ten columns.
void BM_SplitAndInsert(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.emptyContacts();
        state.ResumeTiming();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"floor"_s);
            db.setDatabaseName(f.database->filePath());
            QFile file(f.csv);
            if (!db.open() || !file.open(QIODevice::ReadOnly))
                state.SkipWithError("cannot open");
            const QString text = QString::fromUtf8(file.readAll());
            const QStringList lines = text.split(u"\r\n"_s, Qt::SkipEmptyParts);
            db.transaction();
            QSqlQuery insert(db);
            insert.prepare(u"INSERT INTO kontakte (title,firstname,lastname,companyname,birthday,phone,telefon,"
                           "telefax,fileas) VALUES (?,?,?,?,?,?,?,?,?)"_s);
            int stored = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QStringList v = lines[i].split(u';');
                insert.addBindValue(v.value(0));
                insert.addBindValue(v.value(1));
                insert.addBindValue(v.value(2));
                insert.addBindValue(v.value(3));
                // Field 8 is parsed as d.M.yyyy, e.g. "2.2.1970" becomes 2 February 1970. The
                // private phone and the anniversary are not stored.
                insert.addBindValue(QDate::fromString(v.value(8), u"d.M.yyyy"_s));
                insert.addBindValue(v.value(4));
                insert.addBindValue(v.value(5));
                insert.addBindValue(v.value(7));
                // fileas is built as "Nachname, Vorname", e.g. "Nachname1, Vorname1".
                insert.addBindValue(v.value(2) + u", "_s + v.value(1));
                // Only successful inserts are counted; any shortfall is reported with the
                // statement's last error.
                stored += insert.exec() ? 1 : 0;
            }
            db.commit();
            if (stored != kRows)
                state.SkipWithError(qPrintable(insert.lastError().text()));
        }
        // Outside the block, so no handle for "floor" remains when it is removed.
        QSqlDatabase::removeDatabase(u"floor"_s);
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_SplitAndInsert)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Five repetitions unless the command line or the environment names a count.
    bench::BenchmarkArguments arguments(argc, argv, 5);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    fixture(); // written before any timing
    bench::RepetitionReporter report(arguments);
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    std::printf("\n");
    // The import may take at most twice the time of the floor.
    bench::printRatio(report, "Import of 20,000 CSV rows / split and one transaction of plain inserts", "BM_ImportCsv",
                      "BM_SplitAndInsert", 2.0);
    return 0;
}
