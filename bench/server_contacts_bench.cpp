// Reading the own contacts from a PostgreSQL server on loopback: 50,000
// contacts in 200 folders on a private server started for the run. Times
// the read into the tree (statements through the translation for the
// server, contact values, tree) against the floor on the same server: one
// plain query through Qt SQL that reads the same columns of every row by
// position and sorts each folder's rows by the same collation keys. Prints
// that ratio (target <= 1.5), and the same read from the embedded file
// beside it.

#include "BenchDatabase.h"
#include "OwnContactRows.h"
#include "OwnContactsRead.h"
#include "PlainContactRead.h"
#include "RatioReport.h"
#include "common/PrivatePostgres.h"
#include "database/Database.h"

#include <QCoreApplication>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct ServerFixture
{
    PrivatePostgres server;
    DatabaseServer database;
    bench::SilentPrompts prompts;
    std::unique_ptr<Database> program;

    ServerFixture()
    {
        if (!server.isRunning()) {
            std::fprintf(stderr, "no PostgreSQL server: %s\n", qPrintable(server.problem()));
            return;
        }
        database = server.createDatabase();
        program = std::make_unique<Database>(
            AppPaths(), [](const QString&) {}, prompts);
        if (!program->initializeServer(database) || !program->open()) {
            std::fprintf(stderr, "database: %s\n", qPrintable(program->lastError()));
            program.reset();
            return;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, u"fill"_s);
        configure(db);
        db.open();
        fillOwnContacts(db);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"fill"_s);
    }

    void configure(QSqlDatabase& db) const
    {
        db.setHostName(database.host);
        db.setPort(database.port);
        db.setDatabaseName(database.name);
        db.setUserName(database.user);
        db.setPassword(database.password);
        db.setConnectOptions(database.connectOptions());
    }
};

ServerFixture& serverFixture()
{
    static ServerFixture f;
    return f;
}

struct FileFixture : bench::BenchDatabase
{
    FileFixture() { fillOwnContacts(database->filePath()); }
};

FileFixture& fileFixture()
{
    static FileFixture f;
    return f;
}

void readInto(benchmark::State& state, Database* database)
{
    if (!database) {
        state.SkipWithError("no database");
        return;
    }
    measureOwnContactsRead(state, *database);
}

void BM_ReadOwnContactsFromServer(benchmark::State& state)
{
    readInto(state, serverFixture().program.get());
}
BENCHMARK(BM_ReadOwnContactsFromServer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainServerRead(benchmark::State& state)
{
    ServerFixture& f = serverFixture();
    if (!f.program) {
        state.SkipWithError("no server");
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, u"plain"_s);
    f.configure(db);
    db.open();
    measurePlainRead(state, db);
}
BENCHMARK(BM_PlainServerRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadOwnContactsFromFile(benchmark::State& state)
{
    readInto(state, fileFixture().database.get());
}
BENCHMARK(BM_ReadOwnContactsFromFile)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    bench::printRatio(report, "ReadOwnContactsFromServer / one plain query of the same rows on the server, sorted",
                      "BM_ReadOwnContactsFromServer", "BM_PlainServerRead", 1.5);
    const std::optional<double> server = report.meanMs("BM_ReadOwnContactsFromServer");
    const std::optional<double> file = report.meanMs("BM_ReadOwnContactsFromFile");
    if (server && file && *file > 0)
        std::printf("ReadOwnContactsFromServer / the same read from the file: %.1f ms / %.1f ms = %.2f (no target)\n",
                    *server, *file, *server / *file);
    return 0;
}
