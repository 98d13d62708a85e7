#pragma once

#include <QObject>

#include <array>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// Every command of the main window: the main menu, the tool bar and the
// context menus with their captions, shortcuts and start states. The window
// and its controllers connect the commands whose operations exist; the
// others are present and do nothing yet. Each action and menu carries an
// object name (the enumerator's name in lower camel case, e.g. "sendMessage")
// so that tests and desktop automation can find it.
class MainCommands : public QObject
{
    Q_OBJECT

public:
    enum class Command {
        // "Datei"
        EnterNumber,
        NewTextBlockFromFileMenu, // hidden
        SaveListFromFileMenu,     // hidden
        ShowHistory,
        OpenDatabaseFolder,
        Quit,
        // "Bearbeiten" (several also stand in the context menus)
        RemoveRecipient,
        ClearRecipients,
        ClearMessage,
        SaveList,
        NewTextBlock,
        NewOwnContact,
        SearchContact,
        MarketingSelection,
        Reminders,
        SetSendTime,
        SendMessage,
        SendFlashMessage,
        // "Aktionen", "Extras", "Hilfe"
        CustomerCentre,
        ProxyPassword,
        Options,
        Homepage,
        SupportMail,
        CheckForUpdates,
        About,
        // Tool bar
        NewOwnContactButton,
        EnterNumberButton,
        NewTextBlockButton,
        SearchContactButton,
        MarketingSelectionButton,
        RemindersButton,
        HistoryButton,
        SendTimeButton,
        ComposeModeButton,
        CustomerCentreButton,
        // Context menu of the recipient list
        EmptyRecipientList,
        // Context menu of the message
        PasteFromClipboard,
        SaveTextBlock,
        InsertFirstName, // "Platzhalter einfügen"
        InsertLastName,
        InsertSalutation,
        InsertMaleEnding,
        // Context menu of the contact tree
        SortAscending,
        SortDescending,
        SynchronizeContacts,
        SearchContactInTree,
        OwnContactSeparator,
        NewContactInTree,
        EditOwnContact,
        DeleteOwnContact,
        FolderSeparator,
        NewFolder,
        RenameFolder,
        DeleteFolder,
        ImportContacts,
        ExportContacts,
        // Context menu of the fax attachments
        RemoveFaxAttachment,
        Count
    };

    enum class Menu {
        DeleteSavedList, // "Bearbeiten": generated, one entry per saved list
        DeleteTextBlock, // "Bearbeiten": generated, one entry per text block
        RecipientList,   // context menu of the recipient list
        LoadSavedList,   // generated
        Message,         // context menu of the message
        InsertTextBlock, // generated
        InsertPlaceholder,
        ContactTree,    // context menu of the contact tree
        FaxAttachments, // context menu of the fax attachments
        History,        // generated; also the "Historie" tool button
        Count
    };

    explicit MainCommands(QMainWindow* window);

    QAction* action(Command command) const { return m_actions[static_cast<size_t>(command)]; }
    QMenu* menu(Menu menu) const { return m_menus[static_cast<size_t>(menu)]; }
    QToolBar* toolBar() const { return m_toolBar; }

private:
    void buildMainMenu(QMainWindow* window);
    void buildToolBar(QMainWindow* window);
    void buildContextMenus(QMainWindow* window);
    void setIcons();

    QAction* add(Command command, const char* name, const QString& caption);
    QMenu* add(Menu menu, QWidget* parent, const char* name, const QString& caption);

    std::array<QAction*, static_cast<size_t>(Command::Count)> m_actions {};
    std::array<QMenu*, static_cast<size_t>(Menu::Count)> m_menus {};
    QToolBar* m_toolBar = nullptr;
};
