// Reading the own contacts at the size of a large address book: 50,000
// contacts in 200 folders. Times the read (statements through the Jet
// translation, contact values, tree) against the floor: one plain query
// through Qt SQL that reads the same columns of every row by position and
// sorts each folder's rows by the same collation keys, as the tree must be
// ordered. Prints the ratio of the two (target <= 1.5) and the resident
// memory a read leaves per contact against the UTF-16 bytes of the
// contact's texts (target <= 3).

#include "BenchDatabase.h"
#include "OwnContactRows.h"
#include "OwnContactsRead.h"
#include "PlainContactRead.h"
#include "RatioReport.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContacts.h"
#include "database/Database.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Fixture : bench::BenchDatabase
{
    QString file;

    Fixture()
    {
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
    measureOwnContactsRead(state, *fixture().database);
}
BENCHMARK(BM_ReadOwnContacts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainQtSqlRead(benchmark::State& state)
{
    Fixture& f = fixture();
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"plain"_s);
    db.setDatabaseName(f.file);
    db.open();
    measurePlainRead(state, db);
}
BENCHMARK(BM_PlainQtSqlRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field) && line.size() > qsizetype(qstrlen(field)) && line.at(qstrlen(field)) == ':')
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The UTF-16 bytes of the texts of every contact as stored (fileas once,
// though the entry shows it twice, as save-as and full name).
double textBytesPerContact(const QString& file)
{
    double bytes = 0;
    int contacts = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"texts"_s);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(kContactColumns);
        while (q.next()) {
            ++contacts;
            for (int i : {2, 3, 4, 5, 7, 8, 9, 10})
                bytes += double(q.value(i).toString().size()) * 2;
        }
    }
    QSqlDatabase::removeDatabase(u"texts"_s);
    return contacts > 0 ? bytes / contacts : 0;
}

// Resident memory that one read of the own contacts leaves per contact
// (contact values, their texts, tree nodes, and the page cache of the
// connection that the read reopens), and the peak during the read.
void reportMemory()
{
    Fixture& f = fixture();
    const double textBytes = textBytesPerContact(f.file);
    const int contacts = kFolders * kContactsPerFolder;
    // The collator's data is mapped into memory on its first use, once per
    // process whatever the number of contacts.
    QCollator warm(QLocale(QLocale::German, QLocale::Germany));
    benchmark::DoNotOptimize(warm.sortKey(u"Ärger"_s).compare(warm.sortKey(u"Zorn"_s)));
    QFile clear(u"/proc/self/clear_refs"_s);
    const bool peakReset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    const long before = statusKb("VmRSS");
    auto tree = std::make_unique<ContactTreeModel>();
    OwnContacts own(*f.database, *tree);
    if (!own.read(OwnContactsReadMode::Background, false).ok)
        std::fprintf(stderr, "read failed\n");
    const long after = statusKb("VmRSS");
    const long peak = statusKb("VmHWM");
    const double perContact = (after - before) * 1024.0 / contacts;
    std::printf("own contacts: %d contacts read into the tree: resident +%ld kB, %.0f bytes per contact; "
                "their texts %.0f bytes (UTF-16): %.2f x the text; target <= 3\n",
                contacts, after - before, perContact, textBytes, perContact / textBytes);
    if (peakReset)
        std::printf("  peak during the read: +%ld kB, %.0f bytes per contact\n", peak - before,
                    (peak - before) * 1024.0 / contacts);
    // The tree maps entries to nodes when first asked (a recipient's mark).
    const ContactNode* ownRoot = tree->topLevelRoot(ContactSource::OwnContacts);
    if (ownRoot && !ownRoot->children.empty())
        tree->nodeOfEntry(ownRoot->children.back()->entry.get());
    const long mapped = statusKb("VmRSS");
    std::printf("  with the entries mapped to their nodes: %.0f bytes per contact, %.2f x the text\n",
                (mapped - before) * 1024.0 / contacts, (mapped - before) * 1024.0 / contacts / textBytes);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BenchmarkArguments arguments(argc, argv);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    reportMemory();
    bench::RepetitionReporter report(arguments);
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    std::printf("\n");
    constexpr double target = 1.5;
    bench::printRatio(report, "ReadOwnContacts / one plain query of the same rows, sorted", "BM_ReadOwnContacts",
                      "BM_PlainQtSqlRead", target);
    return 0;
}
