/*
 * Reads the external contact store into the address book's contact tree, either at start-up behind
 * a progress dialog or later with status-bar text under a wait cursor. Each read builds a fresh
 * ExternalContacts over the tree, the store and the card reader, gives it a progress sink and the
 * folders chosen in the user's settings file, and expands the root it reports when the read
 * returns true. The constructor registers readInBackground with the address book as its reader, so
 * later re-reads are started from there.
 */
#include "shell/ExternalContactsController.h"

#include "contacts/ContactTreeModel.h"
#include "contacts/widgets/ContactTreeView.h"
#include "notify/StatusPanels.h"
#include "settings/ContactFolderSelection.h"
#include "settings/Settings.h"
#include "shell/AddressBookController.h"
#include "shell/StartupProgressDialog.h"

#include <QApplication>

ExternalContactsController::ExternalContactsController(ExternalStore store, ExternalContacts::CardReader reader,
                                                       Settings& settings, AddressBookController& addressBook,
                                                       StatusPanels& statusPanels, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_reader(std::move(reader))
    , m_settings(settings)
    , m_addressBook(addressBook)
    , m_statusPanels(statusPanels)
{
    // The lambda captures this, so the address book must not call it after this controller is
    // gone.
    m_addressBook.setOutlookReader([this] { readInBackground(); });
}

QStringList ExternalContactsController::chosenFolders() const
{
    return ContactFolderSelection::load(m_settings.userFile());
}

ContactFolderLister ExternalContactsController::folderLister() const
{
    // The lister captures the store by value rather than this.
    return [store = m_store] { return store.listFolders(); };
}

void ExternalContactsController::readAtStartup(StartupProgressDialog& progress)
{
    ExternalContacts external(m_addressBook.contactTree(), m_store, m_reader);
    OwnContactsProgress startup;
    startup.setBar = [&progress](int position, int maximum) { progress.setProgress(position, maximum); };
    startup.setDetail = [&progress](const QString& text) { progress.setDetail(text); };
    // Handling pending events between steps is what lets the progress dialog repaint while the
    // start-up read runs.
    startup.processEvents = [] { QCoreApplication::processEvents(); };
    external.setProgress(startup);
    QPersistentModelIndex root;
    if (external.read(OwnContactsReadMode::Startup, chosenFolders(), &root)) {
        if (ContactTreeView* view = m_addressBook.contactTreeView())
            view->expand(root);
    }
}

void ExternalContactsController::readInBackground()
{
    ExternalContacts external(m_addressBook.contactTree(), m_store, m_reader);
    OwnContactsProgress background;
    // The status bar repaints; clicks wait until the read is done.
    background.setStatus = [this](const QString& text) { m_statusPanels.setText(StatusPanelId::SendState, text); };
    external.setProgress(background);
    // The wait cursor brackets only the read and is restored before the result is checked, so it
    // is restored whether the read succeeds or not.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPersistentModelIndex root;
    const bool reached = external.read(OwnContactsReadMode::Background, chosenFolders(), &root);
    QApplication::restoreOverrideCursor();
    // The root is expanded only when the read reports it was reached and the address book has a
    // tree view.
    if (reached) {
        if (ContactTreeView* view = m_addressBook.contactTreeView())
            view->expand(root);
    }
    // The commands are refreshed whether or not the read returned true.
    m_addressBook.updateCommands();
}
