/*
 * Imports a vCard or CSV file into the own-contacts folder selected in the contact tree, or
 * exports that folder to such a file. Both paths begin with selectedTarget, which stops silently
 * unless a folder of the own contacts is selected, and then ask the replaceable file chooser for a
 * name. Any error from reading, checking, storing or writing goes to the prompts and ends the
 * path. Import reads a plan, checks it against the folder and shows a preview; only then does it
 * store the plan and call the reread callback. Export fetches the folder's records and writes them
 * in the format ContactFile::formatOf derives from the file name.
 */
#include "shell/ContactTransferController.h"

#include "base/UserPrompts.h"
#include "contacts/ContactNode.h"
#include "contacts/widgets/ContactTreeView.h"
#include "notify/StatusPanels.h"
#include "shell/AddressBookController.h"
#include "shell/MainCommands.h"
#include "transfer/ContactFile.h"
#include "transfer/ContactImportPlan.h"
#include "transfer/OwnContactTransfer.h"
#include "transfer/widgets/ContactImportDialog.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;

namespace {

const QString kReadFilter = u"Adressbücher (*.vcf *.csv);;Alle Dateien (*)"_s;
const QString kWriteFilter = u"vCard (*.vcf);;CSV (*.csv)"_s;

} // namespace

ContactTransferController::ContactTransferController(Database& database, AddressBookController& addressBook,
                                                     MainCommands& commands, StatusPanels& statusPanels,
                                                     UserPrompts& prompts, std::function<void()> rereadOwn,
                                                     QWidget* window)
    : QObject(window)
    , m_database(database)
    , m_addressBook(addressBook)
    , m_statusPanels(statusPanels)
    , m_prompts(prompts)
    , m_rereadOwn(std::move(rereadOwn))
    , m_window(window)
    , m_chooseFile([this](bool save) {
        // Reading uses the filter that also offers any file. For saving, the dialog writes the
        // chosen filter into type.
        if (!save)
            return QFileDialog::getOpenFileName(m_window, u"Kontakte importieren"_s, {}, kReadFilter);
        // A name without a suffix gets the one of the chosen file type.
        QString type;
        QString name = QFileDialog::getSaveFileName(m_window, u"Kontakte exportieren"_s, {}, kWriteFilter, &type);
        // For example, "liste" with the CSV filter becomes "liste.csv", and with the vCard filter
        // or no reported filter it becomes "liste.vcf". A name that already has a suffix stays as
        // typed, even if the suffix differs from the filter.
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += type.startsWith(u"CSV"_s) ? u".csv"_s : u".vcf"_s;
        return name;
    })
    , m_runPreview([](ContactImportDialog& dialog) { return dialog.exec() == QDialog::Accepted; })
{
    connect(commands.action(Command::ImportContacts), &QAction::triggered, this,
            &ContactTransferController::importIntoSelectedFolder);
    connect(commands.action(Command::ExportContacts), &QAction::triggered, this,
            &ContactTransferController::exportSelectedFolder);
}

bool ContactTransferController::selectedTarget(Target& target) const
{
    const ContactTreeView* view = m_addressBook.contactTreeView();
    const ContactNode* node = view ? view->firstSelectedNode() : nullptr;
    // Only folder entries of the own contacts qualify. With no selection, a contact, or a folder
    // from another source, both commands do nothing.
    if (!node || !node->entry || !node->entry->isFolder || node->entry->source != ContactSource::OwnContacts)
        return false;
    // A top-level folder stands for the whole own address book: import goes into kDefaultFolder,
    // and export reads every own contact.
    target.root = node->parent && !node->parent->entry; // a child of the invisible root
    target.folderId = target.root ? OwnContactTransfer::kDefaultFolder : node->entry->folderId;
    target.name = target.root ? u"eigene Kontaktdaten"_s : node->entry->folderName().toString();
    return true;
}

void ContactTransferController::importIntoSelectedFolder()
{
    Target target;
    if (!selectedTarget(target))
        return;
    // An empty name means the user cancelled, and nothing further happens.
    const QString fileName = m_chooseFile(false);
    if (fileName.isEmpty())
        return;
    QString problem;
    // When readPlan returns no plan, it has put the reason into problem.
    std::optional<ContactImportPlan> plan = ContactFile::readPlan(fileName, &problem);
    if (!plan) {
        m_prompts.showError(problem);
        return;
    }
    OwnContactTransfer transfer(m_database);
    // The plan is checked against the folder before the preview, so a plan the folder cannot take
    // is refused without asking. The same transfer object later stores the plan and supplies
    // lastError for both steps.
    if (!transfer.check(*plan, target.folderId)) {
        m_prompts.showError(transfer.lastError());
        return;
    }
    ContactImportDialog preview(*plan, fileName, target.name, m_window);
    // A rejected preview stores nothing.
    if (!m_runPreview(preview))
        return;
    if (!transfer.store(*plan, target.folderId)) {
        m_prompts.showError(u"Die Kontakte wurden nicht importiert.\n%1"_s.arg(transfer.lastError()));
        return;
    }
    // The reread runs only after a successful store. The reported count is the plan's accepted
    // entries, not the file's records.
    m_rereadOwn();
    m_statusPanels.setText(StatusPanelId::SendState, u"%1 Kontakte importiert"_s.arg(plan->acceptedCount()));
}

void ContactTransferController::exportSelectedFolder()
{
    Target target;
    if (!selectedTarget(target))
        return;
    QString fileName = m_chooseFile(true);
    if (fileName.isEmpty())
        return;
    // The default chooser already appends a suffix; this covers other choosers and falls back to
    // vCard.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += u".vcf"_s;

    OwnContactTransfer transfer(m_database);
    // nullopt asks for every own contact (root chosen); otherwise only the selected folder's id is
    // asked for.
    const std::optional<QList<OwnContactRecord>> contacts =
        transfer.contacts(target.root ? std::nullopt : std::optional<qint32>(target.folderId));
    if (!contacts) {
        m_prompts.showError(transfer.lastError());
        return;
    }
    QString problem;
    if (!ContactFile::write(fileName, *contacts, ContactFile::formatOf(fileName), &problem)) {
        m_prompts.showError(problem);
        return;
    }
    m_statusPanels.setText(StatusPanelId::SendState, u"%1 Kontakte exportiert"_s.arg(contacts->size()));
}
