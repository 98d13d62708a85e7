// One keystroke of the contact search on a large address book: 50,000
// contacts with German names in 200 folders. Times the search as the dialog
// runs it (the tree walked in order, recipients skipped, the results copied
// into the result list's model) against a plain loop that lowers the same
// display names and mobile numbers and looks for the needle in them. Prints
// the ratio per needle; the target is 2.

#include "RatioReport.h"
#include "contacts/ContactResultModel.h"
#include "contacts/ContactSearch.h"
#include "contacts/ContactTreeModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Builds the address book once and keeps it for the whole run, then registers, for each needle,
// the dialog's search and the plain loop under the same numeric suffix. The dialog benchmark hands
// each ContactSearch::search result to a ContactResultModel, while the plain loop walks two
// parallel string vectors filled at the same time as the tree. After the run, main pairs the two
// benchmarks of each needle by that suffix and prints their ratio against kTarget.
constexpr int kFolders = 200;
constexpr int kContactsPerFolder = 250;
constexpr double kTarget = 2;

const char* const kLastNames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",     "Wagner",
                                  "Becker", "Schulz",  "Hoffmann",  "Schäfer", "Koch",  "Bauer",     "Richter",
                                  "Klein",  "Wolf",    "Schröder",  "Neumann", "Braun", "Zimmermann"};
// Picked with (n / 20) % 10, so each pair of first and last name repeats every 200 contacts.
const char* const kFirstNames[] = {"Anna", "Max", "Sophie", "Paul", "Marie", "Lukas", "Emma", "Jonas", "Mia", "Elias"};

struct AddressBook
{
    ContactTreeModel tree;
    // The same texts as plain strings, for the floor.
    std::vector<QString> names;
    // Index i in names and mobiles is the same contact, in the order the tree received them.
    std::vector<QString> mobiles;
};

AddressBook& addressBook()
{
    // Built by the lambda on the first call only, and never freed, so every benchmark reuses the
    // same 50,000 contacts.
    static AddressBook* book = [] {
        auto* made = new AddressBook;
        ContactNode* root = made->tree.addSourceRoot([] {
            auto entry = std::make_shared<ContactEntry>();
            entry->setFolderName(QStringLiteral("eigene Kontaktdaten"));
            entry->isFolder = true;
            entry->source = ContactSource::OwnContacts;
            return entry;
        }());
        // Counts contacts across all folders, which keeps every name and number unique in the
        // book.
        int n = 0;
        for (int f = 0; f < kFolders; ++f) {
            auto folder = std::make_shared<ContactEntry>();
            folder->setFolderName(QStringLiteral("Ordner %1").arg(f));
            folder->isFolder = true;
            folder->source = ContactSource::OwnContacts;
            ContactNode* folderNode = made->tree.addFolder(root, folder);
            QList<ContactEntryPtr> contacts;
            for (int c = 0; c < kContactsPerFolder; ++c, ++n) {
                // Example: n = 25 gives last name index 5 and first name index 1, so "Meyer-25,
                // Max".
                const QString name = QString::fromUtf8(kLastNames[n % 20]) + QStringLiteral("-%1, ").arg(n)
                                     + QString::fromUtf8(kFirstNames[(n / 20) % 10]);
                // Example: n = 25 gives "0171 1000025". In the plain loop, "0171 100" matches only
                // n below 10,000, that is 10,000 contacts.
                const QString mobile = QStringLiteral("0171 %1").arg(1000000 + n);
                auto entry = std::make_shared<ContactEntry>();
                entry->entryId = made->tree.nextEntryId();
                entry->setFileAs(name);
                entry->setMobile(mobile);
                entry->source = ContactSource::OwnContacts;
                contacts << entry;
                made->names.push_back(name);
                made->mobiles.push_back(mobile);
            }
            made->tree.addContacts(folderNode, contacts);
        }
        return made;
    }();
    return *book;
}

const char* const kNeedles[] = {"mü", "anna", "0171 100"};

void searchLikeTheDialog(benchmark::State& state, const char* needle)
{
    AddressBook& book = addressBook();
    const QString typed = QString::fromUtf8(needle);
    // Built once outside the timed loop; each iteration replaces its results through setResults.
    ContactResultModel model(ContactSearch::ResultList::Search);
    for (auto _ : state) {
        model.setResults(ContactSearch::search(book.tree, typed));
        benchmark::DoNotOptimize(model.resultCount());
    }
    state.counters["results"] = model.resultCount();
}

void plainLoweringLoop(benchmark::State& state, const char* text)
{
    AddressBook& book = addressBook();
    // Only the needle is lowered in advance; every name and number is lowered again in each
    // iteration, and that cost is part of the floor.
    const QString needle = QString::fromUtf8(text).toLower();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (size_t i = 0; i < book.names.size(); ++i) {
            // A contact whose name and number both match still counts once.
            if (book.names[i].toLower().contains(needle) || book.mobiles[i].toLower().contains(needle))
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["results"] = found;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Building the book here keeps its cost out of the first timed benchmark.
    addressBook();
    for (int i = 0; i < 3; ++i) {
        const std::string suffix = "_" + std::to_string(i);
        benchmark::RegisterBenchmark(("BM_ContactSearch" + suffix).c_str(), searchLikeTheDialog, kNeedles[i])
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_PlainLoweringLoop" + suffix).c_str(), plainLoweringLoop, kNeedles[i])
            ->Unit(benchmark::kMillisecond);
    }
    bench::BenchmarkArguments arguments(argc, argv);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    // Keeps the results of every run so printRatio can read the means after the benchmarks finish.
    bench::RepetitionReporter report(arguments);
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    std::printf("\n");
    // Runs three times to match the three needles and the suffixes registered above.
    for (int i = 0; i < 3; ++i) {
        const std::string label = std::string("search for \"") + kNeedles[i] + "\" / plain lowering loop";
        bench::printRatio(report, label, "BM_ContactSearch_" + std::to_string(i),
                          "BM_PlainLoweringLoop_" + std::to_string(i), kTarget);
    }
    return 0;
}
