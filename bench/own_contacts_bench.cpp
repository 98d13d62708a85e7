// Reading the own contacts at the size of a large address book: 50,000
// contacts in 200 folders. Times read (statements through the Jet
// translation, entries, tree) against the floor: one plain query through Qt
// SQL that reads the same rows, every value read and dropped. Prints the
// ratio of the two; the read should stay within 2 of the floor.

#include "OwnContactRows.h"
#include "RatioReport.h"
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

class SilentPrompts final : public UserPrompts
{
public:
    void showError(const QString&) override { }
    void showInformation(const QString&) override { }
    bool confirm(const QString&) override { return false; }
    bool confirmWarning(const QString&) override { return false; }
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
        fillOwnContacts(file);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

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
        q.exec(u"SELECT * FROM kontakte"_s);
        benchmark::DoNotOptimize(readAll(q));
    }
}
BENCHMARK(BM_PlainQtSqlRead)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BenchmarkArguments arguments(argc, argv);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    bench::RepetitionReporter report(arguments);
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    std::printf("\n");
    constexpr double target = 2;
    bench::printRatio(report, "ReadOwnContacts / one plain query of the same rows", "BM_ReadOwnContacts",
                      "BM_PlainQtSqlRead", target);
    return 0;
}
