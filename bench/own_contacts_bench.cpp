// Reading the own contacts at the size of a large address book: 50,000
// contacts in 200 folders. Times read (statements through the
// Jet translation, entries, tree) against the floor: the same statements
// run with plain Qt SQL on the same file, every value read and dropped.
// Prints the ratio of the two.

#include "base/UserPrompts.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContacts.h"
#include "database/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFolders = 200;
constexpr int kContactsPerFolder = 250;

class SilentPrompts final : public UserPrompts
{
public:
    void showError(const QString&) override { }
    void showInformation(const QString&) override { }
    bool confirm(const QString&) override { return false; }
};

struct Fixture
{
    QTemporaryDir dir;
    SilentPrompts prompts;
    std::unique_ptr<Database> database;
    QString file;

    Fixture()
    {
        AppPaths paths;
        paths.programDir = dir.filePath(u"program"_s);
        paths.userDataDir = dir.filePath(u"data"_s);
        paths.userConfigDir = dir.filePath(u"config"_s);
        paths.machineConfigDir = dir.filePath(u"machine"_s);
        database = std::make_unique<Database>(
            paths, [](const QString&) {}, prompts);
        if (!database->initialize(QString()) || !database->open())
            std::fprintf(stderr, "database: %s\n", qPrintable(database->lastError()));
        file = database->filePath();
        fill();
    }

    void fill()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"fill"_s);
        db.setDatabaseName(file);
        db.open();
        db.transaction();
        QSqlQuery folder(db);
        QSqlQuery contact(db);
        folder.prepare(u"INSERT INTO gruppen (groupname) VALUES (?)"_s);
        contact.prepare(
            u"INSERT INTO kontakte (\"group\",title,firstname,lastname,companyname,birthday,fileas,phone,telefon,telefax) VALUES (?,?,?,?,?,?,?,?,?,?)"_s);
        int n = 0;
        for (int f = 0; f < kFolders; ++f) {
            folder.addBindValue(u"Ordner %1"_s.arg(f, 3, 10, QChar(u'0')));
            folder.exec();
            const QVariant group = f == 0 ? QVariant() : folder.lastInsertId();
            for (int c = 0; c < kContactsPerFolder; ++c, ++n) {
                contact.addBindValue(group);
                contact.addBindValue(n % 2 ? u"Frau"_s : u"Herr"_s);
                contact.addBindValue(u"Vorname%1"_s.arg(n));
                contact.addBindValue(u"Nachname%1"_s.arg((n * 7919) % 50000));
                contact.addBindValue(u"Firma %1"_s.arg(n % 97));
                contact.addBindValue(QDate(1950 + n % 50, 1 + n % 12, 1 + n % 28).toString(Qt::ISODate)
                                     + u"T00:00:00.000"_s);
                contact.addBindValue(u"Nachname%1, Vorname%1"_s.arg(n));
                contact.addBindValue(u"0171 %1"_s.arg(n));
                contact.addBindValue(u"030 %1"_s.arg(n));
                contact.addBindValue(n % 2 ? u"040 %1"_s.arg(n) : QString());
                contact.exec();
            }
        }
        db.commit();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

double g_ownMs = 0;
double g_plainMs = 0;

void BM_ReadOwnContacts(benchmark::State& state)
{
    Fixture& f = fixture();
    ContactTreeModel tree;
    OwnContacts own(*f.database, tree);
    for (auto _ : state) {
        const OwnContactsReadResult result = own.rebuild();
        if (!result.ok)
            state.SkipWithError(qPrintable(result.error));
        benchmark::DoNotOptimize(tree.rootNode());
    }
    state.counters["contacts"] = kFolders * kContactsPerFolder;
}
BENCHMARK(BM_ReadOwnContacts)->Unit(benchmark::kMillisecond)->Iterations(3);

int readAll(QSqlQuery& q)
{
    int values = 0;
    while (q.next()) {
        const int columns = q.record().count();
        for (int i = 0; i < columns; ++i) {
            benchmark::DoNotOptimize(q.value(i));
            ++values;
        }
    }
    return values;
}

void BM_PlainQtSqlRead(benchmark::State& state)
{
    Fixture& f = fixture();
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"plain"_s);
    db.setDatabaseName(f.file);
    db.open();
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(u"SELECT * FROM kontakte WHERE (\"group\" IS NULL) OR (\"group\"=1) ORDER BY lastname"_s);
        int values = readAll(q);
        QSqlQuery groups(db);
        groups.setForwardOnly(true);
        groups.exec(u"SELECT * FROM gruppen WHERE ID>1 ORDER BY groupname"_s);
        QList<int> ids;
        while (groups.next())
            ids << groups.value(u"ID"_s).toInt();
        for (int id : ids) {
            q.prepare(u"SELECT * FROM kontakte WHERE \"group\"=? ORDER BY lastname"_s);
            q.addBindValue(id);
            q.exec();
            values += readAll(q);
        }
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_PlainQtSqlRead)->Unit(benchmark::kMillisecond)->Iterations(3);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const double ms = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("ReadOwnContacts") != std::string::npos)
                g_ownMs = ms;
            else if (run.benchmark_name().find("PlainQtSql") != std::string::npos)
                g_plainMs = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_plainMs > 0)
        std::printf("ReadOwnContacts / plain Qt SQL read: %.2f (%.0f ms / %.0f ms)\n", g_ownMs / g_plainMs, g_ownMs,
                    g_plainMs);
    return 0;
}
