#include "shell/OwnContactsController.h"

#include "contacts/ContactTreeView.h"
#include "contacts/TAdressenForm.h"
#include "contacts/TGruppenForm.h"
#include "notify/StatusPanels.h"
#include "shell/AddressBookController.h"
#include "shell/MainCommands.h"
#include "shell/TPROGRESSForm.h"
#include "shell/UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QProgressBar>

OwnContactsController::OwnContactsController(TDM1& dm, TavrinDatabase& database,
                                             AddressBookController& addressBook, MainCommands& commands,
                                             StatusPanels& statusPanels, UserPrompts& prompts,
                                             QWidget* dialogParent)
    : QObject(&addressBook)
    , m_dm(dm)
    , m_database(database)
    , m_addressBook(addressBook)
    , m_statusPanels(statusPanels)
    , m_prompts(prompts)
    , m_dialogParent(dialogParent)
    , m_own(dm, database, addressBook.contactTree())
{
    setDialogRunner({
        [this](const AddressDialogRequest& request) {
            return TAdressenForm::execFor(request, m_dm, m_database, m_prompts, m_dialogParent);
        },
        [this](const FolderDialogRequest& request) {
            return TGruppenForm::execFor(request, m_dm, m_database, m_prompts, m_dialogParent);
        },
    });

    const auto bind = [this](QAction* action, Command command) {
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
    };
    bind(commands.tbtAdressen, &OwnContactCommands::MI_EigeneAdressenErfassenClick);
    bind(commands.MI_EigeneAdressenErfassen, &OwnContactCommands::MI_EigeneAdressenErfassenClick);
    bind(commands.MI_myContact_new, &OwnContactCommands::MI_EigeneAdressenErfassenClick);
    bind(commands.MI_myContact_edit, &OwnContactCommands::MI_myContact_editClick);
    bind(commands.MI_myContact_delete, &OwnContactCommands::MI_myContact_deleteClick);
    bind(commands.MI_Folder_new, &OwnContactCommands::MI_Folder_newClick);
    bind(commands.MI_Folder_edit, &OwnContactCommands::MI_Folder_editClick);
    bind(commands.MI_Folder_delete, &OwnContactCommands::MI_Folder_deleteClick);

    connect(&addressBook, &AddressBookController::ownContactsRefreshRequested, this,
            &OwnContactsController::synchronize);
    connect(&addressBook, &AddressBookController::copyToFolderRequested, this,
            &OwnContactsController::copyToFolder);
    m_own.setProgress(backgroundProgress());
}

OwnContactsController::~OwnContactsController() = default;

OwnContactsProgress OwnContactsController::backgroundProgress()
{
    // After start-up the progress goes to status panel 0; clicks wait until
    // the read is done.
    return OwnContactsProgress::statusPanel(m_statusPanels, [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

void OwnContactsController::setDialogRunner(OwnContactDialogRunner runner)
{
    m_commands = std::make_unique<OwnContactCommands>(m_own, m_prompts, std::move(runner));
}

void OwnContactsController::readAtStartup(TPROGRESSForm& progress)
{
    OwnContactsProgress startup;
    startup.setBar = [&progress](int position, int maximum) {
        progress.ProgressBar->setMaximum(maximum);
        progress.ProgressBar->setValue(position);
    };
    startup.setDetail = [&progress](const QString& text) { progress.setDetail(text); };
    startup.processEvents = [] { QCoreApplication::processEvents(); };
    m_own.setProgress(startup);
    const OwnContactsReadResult result = m_own.ReadOwnContacts(OwnContactsReadMode::Startup, false);
    m_own.setProgress(backgroundProgress());
    progress.ProgressBar->setMaximum(100);
    if (!result.ok)
        m_prompts.showError(result.error);
}

void OwnContactsController::run(Command command)
{
    ContactTreeView* view = m_addressBook.contactTreeView();
    const ContactNode* selected = view ? view->firstSelectedNode() : nullptr;
    const OwnContactCommands::Outcome outcome = ((*m_commands).*command)(selected);
    if (outcome.rebuilt)
        showOutcome(outcome.expand);
}

void OwnContactsController::showOutcome(const QPersistentModelIndex& expand)
{
    ContactTreeModel& tree = m_addressBook.contactTree();
    // The rebuild made new entries; recipients taken from the old subtree
    // follow their contact so that it cannot be taken a second time.
    QHash<qint32, ContactEntry> byRow;
    if (const ContactNode* root = tree.topLevelRoot(dsMDB))
        for (const ContactEntry& entry : tree.contactsBelow(root))
            byRow.insert(entry->mdbcontactID, entry);
    m_addressBook.recipientList().relinkOwnContacts(
        [&byRow](qint32 mdbcontactID) { return byRow.value(mdbcontactID); });
    tree.RecountNodes();
    if (ContactTreeView* view = m_addressBook.contactTreeView(); view && expand.isValid())
        view->expand(expand);
    m_addressBook.updateCommands();
}

void OwnContactsController::synchronize()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const OwnContactsReadResult result = m_own.ReadOwnContacts(OwnContactsReadMode::Background, false);
    QApplication::restoreOverrideCursor();
    if (!result.ok)
        m_prompts.showError(result.error);
    m_addressBook.updateCommands();
}

void OwnContactsController::copyToFolder(qint32 groupID)
{
    ContactTreeView* view = m_addressBook.contactTreeView();
    const ContactNode* dragged = view ? view->firstSelectedNode() : nullptr;
    if (!dragged)
        return;
    // Copied, not moved: the entries stay where they are.
    for (const ContactEntry& entry : m_addressBook.contactTree().contactsBelow(dragged)) {
        if (!m_own.ImportContact(*entry, groupID)) {
            m_prompts.showError(m_own.lastError());
            break;
        }
    }
    const OwnContactsReadResult result = m_own.rebuild();
    if (!result.ok)
        m_prompts.showError(result.error);
    showOutcome(result.expand);
}
