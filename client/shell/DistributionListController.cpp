/*
 * Keeps the two saved-list menus in step with the stored distribution lists and carries out
 * loading, deleting and saving them. The DistributionLists member holds the lists read from the
 * database and the loaded list's id. After each change, readLists reads them again and
 * rebuildMenus regenerates the menu entries and enabled states. Each generated entry calls
 * loadList or deleteList with its list id bound in. The constructor connects the compose mode
 * switch and the address book's forgetting of the loaded list to this object.
 */
#include "shell/DistributionListController.h"

#include "base/UserPrompts.h"
#include "shell/AccessKeys.h"
#include "shell/AddressBookController.h"
#include "shell/ComposeController.h"
#include "shell/MainCommands.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>

namespace {

using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

// Menus and group captions take "&" for a mnemonic; a name shows it as typed.
QString shownAsTyped(QString text)
{
    // For example, "A&B" becomes "A&&B", which a menu shows as "A&B" with no mnemonic.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

DistributionListController::DistributionListController(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_lists(m_parts.database, m_parts.log)
{
    // The default shows the dialog modally; saveAsNewList compares its return value with Accepted.
    m_newListRunner = [](NewDistributionListDialog& dialog) { return dialog.exec(); };

    MainCommands& c = m_parts.commands;
    connect(c.action(Command::SaveList), &QAction::triggered, this, &DistributionListController::saveRecipients);
    connect(c.action(Command::SaveListFromFileMenu), &QAction::triggered, this,
            &DistributionListController::saveRecipients);
    // The lists object's loaded id decides in saveRecipients whether to save into a list or to
    // create a new one.
    connect(&m_parts.addressBook, &AddressBookController::loadedListForgotten, this,
            [this] { m_lists.forgetLoadedList(); });
    // A mode switch only reapplies the enabled states; the entries stay as they are.
    connect(&m_parts.compose, &ComposeController::composeModeChanged, this,
            [this](ComposeMode mode) { applyMenuStates(savedListMenusAfterModeSwitch(mode)); });
}

void DistributionListController::readAtStartup(bool databaseUsable)
{
    if (databaseUsable) {
        readLists();
        return;
    }
    // Even without a usable database the menus get their states and entries, built from whatever
    // m_lists holds.
    rebuildMenus();
}

void DistributionListController::readLists()
{
    // An error is shown only when reading fails with a message; a failure with an empty lastError
    // stays silent. The menus are rebuilt either way.
    if (!m_lists.read() && !m_lists.lastError().isEmpty())
        m_parts.prompts.showError(m_lists.lastError());
    rebuildMenus();
}

void DistributionListController::rebuildMenus()
{
    applyMenuStates(savedListMenusAfterReading(!m_lists.lists().isEmpty(), m_parts.compose.mode()));
    fillMenu(m_parts.commands.menu(Menu::LoadSavedList), &DistributionListController::loadList);
    fillMenu(m_parts.commands.menu(Menu::DeleteSavedList), &DistributionListController::deleteList);
}

void DistributionListController::fillMenu(QMenu* menu, void (DistributionListController::*slot)(qint32))
{
    menu->clear();
    // Caption i belongs to lists().at(i), so both must have the same length and order.
    const QStringList captions = m_lists.menuCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        const qint32 id = m_lists.lists().at(i).id;
        QAction* entry = menu->addAction(shownAsTyped(captions.at(i)));
        entry->setData(id);
        // The id is captured by value, so each entry keeps its own list's id until the next
        // rebuild clears the menu.
        connect(entry, &QAction::triggered, this, [this, slot, id] { (this->*slot)(id); });
    }
    // Keys are assigned once all entries exist; the doubled ampersands leave names without a
    // mnemonic of their own.
    assignAccessKeys(menu);
}

void DistributionListController::applyMenuStates(const SavedListMenuStates& states)
{
    m_parts.commands.menu(Menu::LoadSavedList)->menuAction()->setEnabled(states.load);
    m_parts.commands.menu(Menu::DeleteSavedList)->menuAction()->setEnabled(states.remove);
}

void DistributionListController::loadList(qint32 id)
{
    const std::optional<DistributionListSummary> list = m_lists.find(id);
    // An id that is no longer among the lists does nothing.
    if (!list)
        return;
    AddressBookController& addressBook = m_parts.addressBook;
    if (!m_lists.load(id, addressBook.recipientList(), addressBook.contactTree().entryCounter())) {
        // A failed load with an empty lastError stays silent.
        if (!m_lists.lastError().isEmpty())
            m_parts.prompts.showError(m_lists.lastError());
        return;
    }
    if (m_parts.recipientsGroup)
        m_parts.recipientsGroup->setTitle(shownAsTyped(DistributionLists::loadedCaption(list->name)));
    // A list emptied meanwhile leaves an empty recipient list: the command
    // update then forgets it again.
    addressBook.updateCommands();
    // The recipients changed, so the send commands are re-evaluated for the new list.
    m_parts.compose.updateSendCommands();
}

void DistributionListController::deleteList(qint32 id)
{
    if (!m_parts.prompts.confirm(DistributionLists::deleteQuestion()))
        return;
    // Read before remove runs, so the comparison uses the loaded id as it was before the deletion.
    const bool wasLoaded = id == m_lists.loadedListId();
    if (m_lists.remove(id)) {
        if (wasLoaded)
            m_parts.addressBook.clearRecipients();
    } else {
        m_parts.prompts.showError(m_lists.lastError());
    }
    // The lists are read again even after a failure, so the menus match the database.
    readLists();
}

void DistributionListController::saveRecipients()
{
    // An id of zero or below counts as no loaded list.
    if (m_lists.loadedListId() <= 0) {
        saveAsNewList();
        return;
    }
    if (!m_lists.saveIntoLoaded(m_parts.addressBook.recipientList().entries()))
        m_parts.prompts.showError(m_lists.lastError());
    readLists();
}

void DistributionListController::saveAsNewList()
{
    const QList<ContactEntryPtr> recipients = m_parts.addressBook.recipientList().entries();
    // The dialog gets a callback that creates the list under the typed name, holding the
    // recipients as copied when the dialog opened.
    NewDistributionListDialog dialog([this,
                                      recipients](const QString& name) { return m_lists.create(name, recipients); },
                                     m_parts.prompts, m_parts.dialogParent);
    // Only an accepted dialog rereads; cancelling leaves the menus unchanged.
    if (m_newListRunner(dialog) == QDialog::Accepted)
        readLists();
}
