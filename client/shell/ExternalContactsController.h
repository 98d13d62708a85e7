#pragma once

#include "contacts/store/ExternalContacts.h"
#include "settings/widgets/ContactSourcesPage.h"

#include <QObject>

class AddressBookController;
class Settings;
class StartupProgressDialog;
class StatusPanels;

// Connects the external contact store with the address book: reading at
// start-up, "Kontakte synchronisieren" on its root, reading again after the
// options changed its folders, and listing its folders for the options.
class ExternalContactsController : public QObject
{
    Q_OBJECT

public:
    ExternalContactsController(ExternalStore store, ExternalContacts::CardReader reader, Settings& settings,
                               AddressBookController& addressBook, StatusPanels& statusPanels,
                               QObject* parent = nullptr);

    void readAtStartup(StartupProgressDialog& progress);
    // The store's folders for the options dialog.
    ContactFolderLister folderLister() const;

public slots:
    // Reads the chosen folders again in background mode and opens the root.
    void readInBackground();

private:
    QStringList chosenFolders() const;

    ExternalStore m_store;
    ExternalContacts::CardReader m_reader;
    Settings& m_settings;
    AddressBookController& m_addressBook;
    StatusPanels& m_statusPanels;
};
