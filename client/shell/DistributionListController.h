#pragma once

#include "base/LogSink.h"
#include "lists/DistributionLists.h"
#include "lists/SavedListMenuRules.h"
#include "lists/widgets/NewDistributionListDialog.h"

#include <QObject>

class AddressBookController;
class ComposeController;
class Database;
class MainCommands;
class QGroupBox;
class QMenu;
class UserPrompts;

// The saved distribution lists in the main window: the generated entries
// under "Verteilerliste laden" and "Verteilerliste löschen", loading a list
// into the recipient list (its name in the group caption), "Verteilerliste
// speichern" into the loaded list or as a new one, deleting, and the enabled
// states of the two menus.
class DistributionListController : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Database& database;
        AddressBookController& addressBook;
        ComposeController& compose;
        MainCommands& commands;
        UserPrompts& prompts;
        LogSink log;
        QGroupBox* recipientsGroup = nullptr;
        QWidget* dialogParent = nullptr;
    };

    explicit DistributionListController(Parts parts, QObject* parent = nullptr);

    DistributionLists& lists() { return m_lists; }
    // Tests answer the new-list dialog through this.
    void setNewListRunner(NewDistributionListRunner runner) { m_newListRunner = std::move(runner); }

    // The start-up step: reads the lists when the database can be used, and
    // gives both menus their states either way.
    void readAtStartup(bool databaseUsable);

public slots:
    // Reads the lists again and rebuilds both menus.
    void readLists();
    void loadList(qint32 id);
    // Asks first; deleting the loaded list clears the recipient list.
    void deleteList(qint32 id);
    // Into the loaded list, or as a new list when none is loaded.
    void saveRecipients();
    void saveAsNewList();

private:
    void rebuildMenus();
    void fillMenu(QMenu* menu, void (DistributionListController::*slot)(qint32));
    void applyMenuStates(const SavedListMenuStates& states);

    Parts m_parts;
    DistributionLists m_lists;
    NewDistributionListRunner m_newListRunner;
};
