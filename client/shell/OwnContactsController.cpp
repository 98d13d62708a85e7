/*
 * Ties the own contacts, kept as database rows in folders, to the address book tree and its
 * recipient list. The own-contacts commands, the address book's refresh and copy-to-folder
 * requests and the start-up read all change the database through OwnContacts or OwnContactCommands
 * and rebuild the own-contacts subtree. Each then ends in showOutcome, which points the recipients
 * at the new tree entries, recounts the folders, opens the changed folder and reports recipients
 * that had to be dropped. Progress goes to the start-up window during readAtStartup and to the
 * send-state status panel otherwise.
 */
#include "shell/OwnContactsController.h"

#include "base/UserPrompts.h"
#include "contacts/DatabaseErrorText.h"
#include "contacts/widgets/ContactDialog.h"
#include "contacts/widgets/ContactTreeView.h"
#include "contacts/widgets/FolderDialog.h"
#include "database/Database.h"
#include "notify/StatusPanels.h"
#include "shell/AddressBookController.h"
#include "shell/MainCommands.h"
#include "shell/StartupProgressDialog.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QProgressBar>

#include <memory>

using namespace Qt::StringLiterals;

using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

namespace {

const QString kReadFailed = QStringLiteral("Die eigenen Kontakte konnten nicht gelesen werden.");

} // namespace

OwnContactsController::OwnContactsController(Database& database, AddressBookController& addressBook,
                                             MainCommands& commands, StatusPanels& statusPanels, UserPrompts& prompts,
                                             QWidget* dialogParent)
    : QObject(&addressBook)
    , m_database(database)
    , m_addressBook(addressBook)
    , m_statusPanels(statusPanels)
    , m_prompts(prompts)
    , m_dialogParent(dialogParent)
    , m_own(database, addressBook.contactTree())
    , m_contactStore(database.connection())
    , m_folderStore(database.connection())
{
    // Called here so that m_commands exists before any action can reach run, which dereferences it
    // unchecked.
    setDialogRunner({
        [this](const ContactDialogRequest& request) {
            return ContactDialog::execFor(request, m_database, m_contactStore, m_prompts, m_dialogParent);
        },
        [this](const FolderDialogRequest& request) {
            return FolderDialog::execFor(request, m_database, m_folderStore, m_prompts, m_dialogParent);
        },
    });

    // Each handler is a member pointer on OwnContactCommands, so every bound action shares run's
    // selection lookup and follow-up.
    const auto bind = [this](QAction* action, Handler handler) {
        connect(action, &QAction::triggered, this, [this, handler] { run(handler); });
    };
    // Three separate actions all create a contact, so the button, the menu entry and the tree
    // command behave alike.
    bind(commands.action(Command::NewOwnContactButton), &OwnContactCommands::newContact);
    bind(commands.action(Command::NewOwnContact), &OwnContactCommands::newContact);
    bind(commands.action(Command::NewContactInTree), &OwnContactCommands::newContact);
    bind(commands.action(Command::EditOwnContact), &OwnContactCommands::editContact);
    bind(commands.action(Command::DeleteOwnContact), &OwnContactCommands::deleteContact);
    bind(commands.action(Command::NewFolder), &OwnContactCommands::newFolder);
    bind(commands.action(Command::RenameFolder), &OwnContactCommands::renameFolder);
    bind(commands.action(Command::DeleteFolder), &OwnContactCommands::deleteFolder);

    connect(&addressBook, &AddressBookController::ownContactsRefreshRequested, this,
            &OwnContactsController::synchronize);
    connect(&addressBook, &AddressBookController::copyToFolderRequested, this, &OwnContactsController::copyToFolder);
    m_own.setProgress(backgroundProgress());
}

OwnContactsController::~OwnContactsController() = default;

OwnContactsProgress OwnContactsController::backgroundProgress()
{
    // After start-up the progress goes to status panel 0; clicks wait until
    // the read is done.
    OwnContactsProgress progress;
    progress.setStatus = [this](const QString& text) { m_statusPanels.setText(StatusPanelId::SendState, text); };
    // User input is excluded, so clicks made during a background read are handled only after it
    // ends.
    progress.processEvents = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    return progress;
}

void OwnContactsController::setDialogRunner(OwnContactDialogRunner runner)
{
    // Replacing the runner builds a new OwnContactCommands around the same OwnContacts, so no tree
    // state is lost.
    m_commands = std::make_unique<OwnContactCommands>(m_own, m_prompts, std::move(runner));
}

void OwnContactsController::readAtStartup(StartupProgressDialog& progress)
{
    // The read paces its reports itself; the bar repaints at once when its
    // value moves.
    OwnContactsProgress startup;
    startup.setBar = [&progress](int position, int maximum) { progress.setProgress(position, maximum); };
    startup.setDetail = [&progress](const QString& text) { progress.setDetail(text); };
    startup.processEvents = [] { QCoreApplication::processEvents(); };
    // The start-up progress is installed only for this read; the next line puts the background
    // progress back, even when the read fails.
    m_own.setProgress(startup);
    const OwnContactsReadResult result = m_own.read(OwnContactsReadMode::Startup, false);
    m_own.setProgress(backgroundProgress());
    // Returns the bar to a maximum of 100 at its current position, since the read drove it with
    // its own maximum.
    progress.setProgress(progress.progress(), 100);
    if (!result.ok)
        m_prompts.showError(databaseErrorText(kReadFailed, result.error));
}

void OwnContactsController::run(Handler handler)
{
    ContactTreeView* view = m_addressBook.contactTreeView();
    // With no view or no selection the handler gets null and has to cope with it.
    const ContactNode* selected = view ? view->firstSelectedNode() : nullptr;
    const OwnContactCommands::Outcome outcome = ((*m_commands).*handler)(selected);
    // Also when the rebuild failed: the recipients must match whatever the
    // tree holds now.
    showOutcome(outcome.rebuilt ? outcome.expand : QPersistentModelIndex());
}

void OwnContactsController::showOutcome(const QPersistentModelIndex& expand)
{
    ContactTreeModel& tree = m_addressBook.contactTree();
    // The rebuild made new entries; recipients taken from the old subtree
    // follow their contact so that it cannot be taken a second time.
    QHash<qint32, ContactEntryPtr> byRow;
    // Without an own-contacts root the map stays empty, so every recipient taken from own contacts
    // counts as gone.
    if (const ContactNode* root = tree.topLevelRoot(ContactSource::OwnContacts))
        for (const ContactEntryPtr& entry : tree.contactsBelow(root))
            byRow.insert(entry->ownContactId, entry);
    // A contact id with no entry left makes the lookup return a null pointer, which is counted in
    // gone. When two entries share an id, the later one wins, because insert overwrites.
    const int gone = m_addressBook.recipientList().relinkOwnContacts(
        [&byRow](qint32 ownContactId) { return byRow.value(ownContactId); });
    tree.recountFolders();
    if (ContactTreeView* view = m_addressBook.contactTreeView(); view && expand.isValid())
        view->expand(expand);
    m_addressBook.updateCommands();
    // For example gone == 3 gives "3 Empfänger wurden aus der Verteilerliste entfernt"; exactly
    // one takes the singular text, and zero shows nothing.
    if (gone == 1)
        m_statusPanels.setText(StatusPanelId::SendState, u"1 Empfänger wurde aus der Verteilerliste entfernt"_s);
    else if (gone > 1)
        m_statusPanels.setText(StatusPanelId::SendState,
                               u"%1 Empfänger wurden aus der Verteilerliste entfernt"_s.arg(gone));
}

void OwnContactsController::synchronize()
{
    // The wait cursor covers only the read, so the error message below appears with the normal
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const OwnContactsReadResult result = m_own.read(OwnContactsReadMode::Background, false);
    QApplication::restoreOverrideCursor();
    if (!result.ok)
        m_prompts.showError(databaseErrorText(kReadFailed, result.error));
    // An empty index leaves the tree unexpanded, but the recipients are still relinked after a
    // failed read.
    showOutcome({});
}

void OwnContactsController::copyToFolder(qint32 folderId)
{
    ContactTreeView* view = m_addressBook.contactTreeView();
    const ContactNode* dragged = view ? view->firstSelectedNode() : nullptr;
    // Nothing is dragged when the view or its selection is missing; then neither the database nor
    // the tree changes.
    if (!dragged)
        return;
    // Copied, not moved: the entries stay where they are.
    for (const ContactEntryPtr& entry : m_addressBook.contactTree().contactsBelow(dragged)) {
        // The copy stops at the first failure, so only the contacts before it stay in the folder.
        if (!m_own.importContact(*entry, folderId)) {
            const QString& why = m_own.lastError();
            m_prompts.showError(
                m_own.folderWasGone()
                    ? why
                    : databaseErrorText(u"Der Kontakt konnte nicht in den Ordner kopiert werden."_s, why));
            break;
        }
    }
    // Rebuilt even after a failed copy, so the tree shows the contacts that did reach the folder.
    const OwnContactsReadResult result = m_own.rebuild();
    if (!result.ok)
        m_prompts.showError(databaseErrorText(kReadFailed, result.error));
    showOutcome(result.expand);
}
