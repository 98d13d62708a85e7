// The contact tree at the size of a large address book: 50,000 contacts in
// 200 folders, half of them with a fax number. Measures the switch between
// SMS and FAX mode (visibility and folder counts), once on the model alone
// and once with a tree view that has every folder expanded, and reports the
// resident memory that one contact costs in the tree.

#include "contacts/ContactTreeModel.h"

#include <QApplication>
#include <QFile>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kFolders = 200;
constexpr int kContactsPerFolder = 250;
constexpr int kContacts = kFolders * kContactsPerFolder;

// Resident set size in kB, from /proc/self/status.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void fillTree(ContactTreeModel& model)
{
    auto root = std::make_shared<ContactEntry>();
    root->setFolderName(QStringLiteral("Outlook"));
    root->isFolder = true;
    ContactNode* rootNode = model.addSourceRoot(root);

    int n = 0;
    for (int f = 0; f < kFolders; ++f) {
        auto folder = std::make_shared<ContactEntry>();
        folder->setFolderName(QStringLiteral("Ordner %1").arg(f));
        folder->isFolder = true;
        ContactNode* folderNode = model.addFolder(rootNode, folder);

        QList<ContactEntryPtr> contacts;
        contacts.reserve(kContactsPerFolder);
        for (int c = 0; c < kContactsPerFolder; ++c, ++n) {
            // All texts at once, as a source reader sets them.
            const QString firstName = QStringLiteral("Vorname%1").arg(n);
            const QString lastName = QStringLiteral("Nachname%1").arg(n);
            const QString fileAs = lastName + QStringLiteral(", ") + firstName;
            const QString fullName = firstName + QLatin1Char(' ') + lastName;
            const QString companyName = QStringLiteral("Firma %1").arg(n % 997);
            const QString mobile = QStringLiteral("0171%1").arg(1000000 + n);
            const QString fax = n % 2 == 0 ? QStringLiteral("030%1").arg(2000000 + n) : QString();
            ContactEntry::Texts texts;
            texts[ContactEntry::Text::Salutation] = (n % 2) ? u"Frau" : u"Herr";
            texts[ContactEntry::Text::FirstName] = firstName;
            texts[ContactEntry::Text::LastName] = lastName;
            texts[ContactEntry::Text::FileAs] = fileAs;
            texts[ContactEntry::Text::FullName] = fullName;
            texts[ContactEntry::Text::CompanyName] = companyName;
            texts[ContactEntry::Text::Mobile] = mobile;
            texts[ContactEntry::Text::BusinessFax] = fax;
            auto e = std::make_shared<ContactEntry>();
            e->entryId = model.nextEntryId();
            e->setTexts(texts);
            contacts.append(e);
        }
        model.addContacts(folderNode, contacts);
    }
    model.recountFolders();
}

// A view keeps persistent indexes for its expanded folders and its
// selection; the switch has to carry them along.
std::vector<QPersistentModelIndex> holdFolderIndexes(const ContactTreeModel& model)
{
    std::vector<QPersistentModelIndex> held;
    const QModelIndex root = model.index(0, 0);
    for (int row = 0; row < model.rowCount(root); ++row)
        held.emplace_back(model.index(row, 0, root));
    return held;
}

void BM_buildTree(benchmark::State& state)
{
    for (auto _ : state) {
        ContactTreeModel model;
        fillTree(model);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["contacts"] = kContacts;
}
BENCHMARK(BM_buildTree)->Unit(benchmark::kMillisecond);

// One iteration: to FAX (half the contacts hidden, folders recounted) and
// back to SMS. setComposeMode recounts the folders itself.
void BM_changeComposeMode_model(benchmark::State& state)
{
    ContactTreeModel model;
    fillTree(model);
    const auto held = holdFolderIndexes(model);
    for (auto _ : state) {
        model.setComposeMode(ComposeMode::Fax);
        model.setComposeMode(ComposeMode::Sms);
    }
    benchmark::DoNotOptimize(held.size());
    state.counters["first_folder_rows"] = model.rowCount(model.index(0, 0, model.index(0, 0)));
}
BENCHMARK(BM_changeComposeMode_model)->Unit(benchmark::kMillisecond);

void BM_changeComposeMode_expandedView(benchmark::State& state)
{
    ContactTreeModel model;
    fillTree(model);
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setHeaderHidden(true);
    view.setModel(&model);
    view.resize(300, 600);
    view.show();
    view.expandAll();
    QApplication::processEvents();
    for (auto _ : state) {
        model.setComposeMode(ComposeMode::Fax);
        QApplication::processEvents(); // let the view lay out and paint
        model.setComposeMode(ComposeMode::Sms);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_changeComposeMode_expandedView)->Unit(benchmark::kMillisecond);

void reportMemory()
{
    const long before = residentKb();
    auto model = std::make_unique<ContactTreeModel>();
    fillTree(*model);
    const long after = residentKb();
    std::printf("contact tree: %d contacts in %d folders: resident +%ld kB, %.0f bytes per contact "
                "(entry, strings and node)\n",
                kContacts, kFolders, after - before, (after - before) * 1024.0 / kContacts);
    std::printf("  sizeof(ContactEntry) = %zu, sizeof(ContactNode) = %zu\n", sizeof(ContactEntry), sizeof(ContactNode));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    reportMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
