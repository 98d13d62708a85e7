/*
 * Creates the main window's menu bar, tool bar and context menus, and each action and menu in
 * them, and files them by enum in two arrays from which action() and menu() look them up. Actions
 * are parented to this object and menus to the window or the menu that holds them. The constructor
 * builds in a fixed order: the main menu first, because the context menus reuse several of its
 * actions; setIcons after all three build steps, because it looks up entries from each of them;
 * and access keys last.
 */
#include "shell/MainCommands.h"

#include "base/widgets/ThemeIcon.h"
#include "messaging/Placeholders.h"
#include "shell/AccessKeys.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

MainCommands::MainCommands(QMainWindow* window)
    : QObject(window)
{
    buildMainMenu(window);
    buildToolBar(window);
    buildContextMenus(window);
    setIcons();
    // The main menus first: the context menus share some of their entries,
    // and those keep the keys they get there.
    for (QAction* top : window->menuBar()->actions())
        assignAccessKeys(top->menu());
    // A context menu is not reachable from the menu bar, so each one must be named in this list to
    // get access keys here.
    for (Menu context : {Menu::RecipientList, Menu::Message, Menu::ContactTree, Menu::FaxAttachments})
        assignAccessKeys(menu(context));
}

namespace {

} // namespace

// Each table row pairs one command or menu with a list of theme icon names, and the whole list is
// handed to themeIcon at once.
void MainCommands::setIcons()
{
    // Commands left out of this table, such as the four placeholder entries and the two
    // separators, get no icon here.
    const struct
    {
        Command command;
        std::initializer_list<const char*> names;
    } icons[] = {
        {Command::EnterNumber, {"input-keyboard"}},
        {Command::NewTextBlockFromFileMenu, {"document-new"}},
        {Command::SaveListFromFileMenu, {"document-save"}},
        {Command::ShowHistory, {"document-open-recent", "document-open"}},
        {Command::OpenDatabaseFolder, {"folder-open"}},
        {Command::Quit, {"application-exit", "system-log-out"}},
        {Command::RemoveRecipient, {"list-remove"}},
        {Command::ClearRecipients, {"edit-clear"}},
        {Command::ClearMessage, {"edit-delete"}},
        {Command::SaveList, {"document-save"}},
        {Command::NewTextBlock, {"document-new"}},
        {Command::NewOwnContact, {"contact-new"}},
        {Command::SearchContact, {"edit-find"}},
        {Command::MarketingSelection, {"x-office-address-book"}},
        {Command::Reminders, {"x-office-calendar"}},
        {Command::SetSendTime, {"appointment-new"}},
        {Command::SendMessage, {"mail-send", "mail-forward"}},
        {Command::SendFlashMessage, {"mail-send", "mail-forward"}},
        {Command::CustomerCentre, {"internet-web-browser"}},
        {Command::ProxyPassword, {"preferences-system-network-proxy"}},
        {Command::Options, {"preferences-system"}},
        {Command::Homepage, {"go-home"}},
        {Command::SupportMail, {"mail-message-new"}},
        {Command::CheckForUpdates, {"system-software-update"}},
        {Command::About, {"help-about", "help-browser"}},
        {Command::NewOwnContactButton, {"contact-new"}},
        {Command::EnterNumberButton, {"input-keyboard"}},
        {Command::NewTextBlockButton, {"document-new"}},
        {Command::SearchContactButton, {"edit-find"}},
        {Command::MarketingSelectionButton, {"x-office-address-book"}},
        {Command::RemindersButton, {"x-office-calendar"}},
        {Command::HistoryButton, {"document-open-recent", "document-open"}},
        {Command::SendTimeButton, {"appointment-new"}},
        {Command::ComposeModeButton, {"printer"}},
        {Command::CustomerCentreButton, {"internet-web-browser"}},
        {Command::EmptyRecipientList, {"edit-clear"}},
        {Command::PasteFromClipboard, {"edit-paste"}},
        {Command::SaveTextBlock, {"document-save"}},
        {Command::SortAscending, {"view-sort-ascending", "go-up"}},
        {Command::SortDescending, {"view-sort-descending", "go-down"}},
        {Command::SynchronizeContacts, {"view-refresh"}},
        {Command::SearchContactInTree, {"edit-find"}},
        {Command::NewContactInTree, {"contact-new"}},
        {Command::EditOwnContact, {"document-properties"}},
        {Command::DeleteOwnContact, {"edit-delete"}},
        {Command::NewFolder, {"folder-new"}},
        {Command::RenameFolder, {"document-properties"}},
        {Command::DeleteFolder, {"edit-delete"}},
        {Command::ImportContacts, {"document-open"}},
        {Command::ExportContacts, {"document-save-as"}},
        {Command::RemoveFaxAttachment, {"list-remove"}},
    };
    // action() is dereferenced for every row, so each listed command must already have been
    // created by a build step.
    for (const auto& icon : icons)
        action(icon.command)->setIcon(themeIcon(icon.names));

    const struct
    {
        Menu menu;
        std::initializer_list<const char*> names;
    } menuIcons[] = {
        {Menu::DeleteSavedList, {"edit-delete"}},
        {Menu::DeleteTextBlock, {"edit-delete"}},
        {Menu::LoadSavedList, {"document-open"}},
        {Menu::InsertTextBlock, {"edit-paste"}},
        {Menu::History, {"document-open-recent", "document-open"}},
    };
    // menu() returns the QMenu itself; its icon also shows on its entry in the menu that holds it.
    for (const auto& icon : menuIcons)
        menu(icon.menu)->setIcon(themeIcon(icon.names));
}

// The action is named so that it can be found by object name and is filed at its command's index.
// A second add for the same command overwrites the slot, and the earlier action stays a child of
// this object.
QAction* MainCommands::add(Command command, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    m_actions[static_cast<size_t>(command)] = action;
    return action;
}

// The menu belongs to the given parent widget, not to this object, and is filed at its enum's
// index for menu().
QMenu* MainCommands::add(Menu menu, QWidget* parent, const char* name, const QString& caption)
{
    auto* created = new QMenu(caption, parent);
    created->setObjectName(QLatin1String(name));
    m_menus[static_cast<size_t>(menu)] = created;
    return created;
}

void MainCommands::buildMainMenu(QMainWindow* window)
{
    QMenuBar* bar = window->menuBar();

    QMenu* datei = bar->addMenu(QStringLiteral("&Datei"));
    add(Command::EnterNumber, "enterNumber", QStringLiteral("Telefonnummer eingeben"));
    // Created hidden: it stays in m_actions and in the "Datei" menu and appears only once
    // something makes it visible.
    add(Command::NewTextBlockFromFileMenu, "newTextBlockFromFileMenu", QStringLiteral("Textbaustein erfassen"))
        ->setVisible(false);
    QAction* saveListFromFileMenu =
        add(Command::SaveListFromFileMenu, "saveListFromFileMenu", QStringLiteral("Verteilerliste speichern"));
    // This one starts both hidden and disabled.
    saveListFromFileMenu->setVisible(false);
    saveListFromFileMenu->setEnabled(false);
    add(Command::ShowHistory, "showHistory", QStringLiteral("Historie anzeigen"));
    add(Command::OpenDatabaseFolder, "openDatabaseFolder", QStringLiteral("Datenbank"));
    add(Command::Quit, "quit", QStringLiteral("Beenden"));
    datei->addAction(action(Command::EnterNumber));
    datei->addAction(action(Command::NewTextBlockFromFileMenu));
    datei->addAction(saveListFromFileMenu);
    datei->addSeparator();
    datei->addAction(action(Command::ShowHistory));
    datei->addSeparator();
    datei->addAction(action(Command::OpenDatabaseFolder));
    datei->addSeparator();
    datei->addAction(action(Command::Quit));

    QMenu* bearbeiten = bar->addMenu(QStringLiteral("&Bearbeiten"));
    add(Command::RemoveRecipient, "removeRecipient", QStringLiteral("Telefonnummer löschen"));
    add(Command::ClearRecipients, "clearRecipients", QStringLiteral("Komplette Verteilerliste löschen"));
    add(Command::ClearMessage, "clearMessage", QStringLiteral("Nachricht löschen"));
    add(Command::SaveList, "saveList", QStringLiteral("Verteilerliste speichern"));
    add(Menu::DeleteSavedList, bearbeiten, "deleteSavedList", QStringLiteral("Verteilerliste löschen"));
    add(Command::NewTextBlock, "newTextBlock", QStringLiteral("Textbaustein erfassen"));
    add(Menu::DeleteTextBlock, bearbeiten, "deleteTextBlock", QStringLiteral("Textbaustein löschen"));
    add(Command::NewOwnContact, "newOwnContact", QStringLiteral("Eigene Kontakte erfassen"));
    // A shortcut works only while its action is added to a widget in the window; these are added
    // to the "Bearbeiten" menu below.
    add(Command::SearchContact, "searchContact", QStringLiteral("Kontakt suchen"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    add(Command::MarketingSelection, "marketingSelection", QStringLiteral("Marketing selektion"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    add(Command::Reminders, "reminders", QStringLiteral("Geburtstag/Jahrestag"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    add(Command::SetSendTime, "setSendTime", QStringLiteral("Versandzeitpunkt festlegen"));
    add(Command::SendMessage, "sendMessage", QStringLiteral("Nachricht versenden"))
        ->setShortcut(QKeySequence(Qt::Key_F9));
    add(Command::SendFlashMessage, "sendFlashMessage", QStringLiteral("Nachricht versenden [Flash-SMS]"));
    // These six start disabled; a disabled action also ignores its shortcut, so F9 does nothing
    // until SendMessage is enabled.
    for (Command disabled : {Command::RemoveRecipient, Command::ClearRecipients, Command::ClearMessage,
                             Command::SaveList, Command::SendMessage, Command::SendFlashMessage})
        action(disabled)->setEnabled(false);
    // Its entry is what the window enables and disables; a disabled menu
    // widget would take its entry's state back the next time it changes.
    menu(Menu::DeleteSavedList)->menuAction()->setEnabled(false);
    bearbeiten->addAction(action(Command::RemoveRecipient));
    bearbeiten->addAction(action(Command::ClearRecipients));
    bearbeiten->addSeparator();
    bearbeiten->addAction(action(Command::ClearMessage));
    bearbeiten->addSeparator();
    bearbeiten->addAction(action(Command::SaveList));
    // Submenus go in through addMenu, so their entry is the same menuAction that was disabled
    // above.
    bearbeiten->addMenu(menu(Menu::DeleteSavedList));
    bearbeiten->addSeparator();
    bearbeiten->addAction(action(Command::NewTextBlock));
    bearbeiten->addMenu(menu(Menu::DeleteTextBlock));
    bearbeiten->addSeparator();
    bearbeiten->addAction(action(Command::NewOwnContact));
    bearbeiten->addSeparator();
    bearbeiten->addAction(action(Command::SearchContact));
    bearbeiten->addAction(action(Command::MarketingSelection));
    bearbeiten->addAction(action(Command::Reminders));
    bearbeiten->addSeparator();
    bearbeiten->addAction(action(Command::SetSendTime));
    bearbeiten->addSeparator();
    bearbeiten->addAction(action(Command::SendMessage));
    bearbeiten->addAction(action(Command::SendFlashMessage));

    QMenu* aktionen = bar->addMenu(QStringLiteral("&Aktionen"));
    aktionen->addAction(add(Command::CustomerCentre, "customerCentre", QStringLiteral("Kundencenter")));
    QAction* proxy = add(Command::ProxyPassword, "proxyPassword", QStringLiteral("Proxy-Server"));
    // Added hidden, so the "Aktionen" menu shows only the customer-centre entry until the proxy
    // entry is made visible.
    proxy->setVisible(false);
    aktionen->addAction(proxy);

    QMenu* extras = bar->addMenu(QStringLiteral("E&xtras"));
    extras->addAction(add(Command::Options, "options", QStringLiteral("Optionen")));

    QMenu* hilfe = bar->addMenu(QStringLiteral("&Hilfe"));
    hilfe->addAction(add(Command::Homepage, "homepage", QStringLiteral("Tavrin GmbH Homepage")));
    hilfe->addSeparator();
    hilfe->addAction(add(Command::SupportMail, "supportMail", QStringLiteral("Kontakt per E-Mail")));
    hilfe->addAction(add(Command::CheckForUpdates, "checkForUpdates", QStringLiteral("Jetzt nach Updates suchen")));
    hilfe->addSeparator();
    hilfe->addAction(add(Command::About, "about", QStringLiteral("Info über Sendora")));
}

void MainCommands::buildToolBar(QMainWindow* window)
{
    m_toolBar = window->addToolBar(QStringLiteral("Werkzeugleiste"));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    // Neither movable nor floatable, and with its toggle action hidden, the tool bar cannot be
    // moved, detached or hidden through the window's own context menu.
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    // Pictures from the icon theme, the captions below them.
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->toggleViewAction()->setVisible(false);

    // Each tool bar action gets the same hint as tooltip and status tip and is filed in m_actions
    // like a menu entry, so the buttons are actions of their own, separate from the menu commands
    // they match.
    auto button = [this](Command command, const char* name, const QString& caption, const QString& hint) {
        QAction* created = add(command, name, caption);
        created->setToolTip(hint);
        created->setStatusTip(hint);
        m_toolBar->addAction(created);
        return created;
    };
    // The contact button starts disabled, unlike its menu counterpart NewOwnContact.
    button(Command::NewOwnContactButton, "newOwnContactButton", QStringLiteral("Kontakt"),
           QStringLiteral("Eigene Kontakte erfassen"))
        ->setEnabled(false);
    button(Command::EnterNumberButton, "enterNumberButton", QStringLiteral("Telefon"),
           QStringLiteral("Telefonnummer eingeben"));
    button(Command::NewTextBlockButton, "newTextBlockButton", QStringLiteral(" Textbaustein "),
           QStringLiteral("Textbaustein erfassen"));
    m_toolBar->addSeparator();
    button(Command::SearchContactButton, "searchContactButton", QStringLiteral("Suche"),
           QStringLiteral("Kontakt suchen"));
    button(Command::MarketingSelectionButton, "marketingSelectionButton", QStringLiteral("Marketing"),
           QStringLiteral("Marketing selektion"));
    button(Command::RemindersButton, "remindersButton", QStringLiteral("Geburtstag"),
           QStringLiteral("Geburtstag/Jahrestag"));
    button(Command::HistoryButton, "historyButton", QStringLiteral("Historie"), QStringLiteral("Historie anzeigen"));
    button(Command::SendTimeButton, "sendTimeButton", QStringLiteral("Zeitversand"),
           QStringLiteral("Versandzeitpunkt festlegen"));
    m_toolBar->addSeparator();
    button(Command::ComposeModeButton, "composeModeButton", QStringLiteral("FAX"), QStringLiteral("FAX"));
    button(Command::CustomerCentreButton, "customerCentreButton", QStringLiteral("Kundencenter"),
           QStringLiteral("Kundencenter"));
}

void MainCommands::buildContextMenus(QMainWindow* window)
{
    // Context menus get an empty caption and stay out of the menu bar; they are parented to the
    // window.
    QMenu* recipients = add(Menu::RecipientList, window, "recipientListMenu", QString());
    add(Command::EmptyRecipientList, "emptyRecipientList", QStringLiteral("Verteilerliste löschen"))->setEnabled(false);
    add(Menu::LoadSavedList, recipients, "loadSavedList", QStringLiteral("Verteilerliste laden"));
    // The history submenu is parented to the window, not to the recipient menu it is added to;
    // HistoryController fills it and enables its entry.
    add(Menu::History, window, "historyMenu", QStringLiteral("Historie anzeigen"));
    // EnterNumber, RemoveRecipient and SaveList are the same action objects as in the main menu,
    // so enabling or disabling one changes its entry in every menu that holds it.
    recipients->addAction(action(Command::EnterNumber));
    recipients->addAction(action(Command::RemoveRecipient));
    recipients->addAction(action(Command::EmptyRecipientList));
    recipients->addSeparator();
    recipients->addAction(action(Command::SaveList));
    recipients->addMenu(menu(Menu::LoadSavedList));
    recipients->addSeparator();
    recipients->addMenu(menu(Menu::History));

    QMenu* message = add(Menu::Message, window, "messageMenu", QString());
    add(Command::PasteFromClipboard, "pasteFromClipboard", QStringLiteral("Text aus Zwischenablage einfügen"));
    add(Command::SaveTextBlock, "saveTextBlock", QStringLiteral("Textbaustein speichern"))->setEnabled(false);
    add(Menu::InsertTextBlock, message, "insertTextBlock", QStringLiteral("Textbaustein einfügen"));
    QMenu* placeholders =
        add(Menu::InsertPlaceholder, message, "insertPlaceholder", QStringLiteral("Platzhalter einfügen"));
    // Each placeholder entry's caption is the placeholder's own text.
    placeholders->addAction(add(Command::InsertFirstName, "insertFirstName", kFirstNamePlaceholder.toString()));
    placeholders->addAction(add(Command::InsertLastName, "insertLastName", kLastNamePlaceholder.toString()));
    placeholders->addAction(add(Command::InsertSalutation, "insertSalutation", kSalutationPlaceholder.toString()));
    placeholders->addAction(add(Command::InsertMaleEnding, "insertMaleEnding", kMaleEndingPlaceholder.toString()));
    message->addAction(action(Command::PasteFromClipboard));
    message->addSeparator();
    message->addAction(action(Command::SaveTextBlock));
    message->addMenu(menu(Menu::InsertTextBlock));
    message->addMenu(placeholders);
    message->addSeparator();
    // ClearMessage, SendMessage and SendFlashMessage are likewise shared with the "Bearbeiten"
    // menu and carry its disabled state.
    message->addAction(action(Command::ClearMessage));
    message->addSeparator();
    message->addAction(action(Command::SendMessage));
    message->addAction(action(Command::SendFlashMessage));

    QMenu* contacts = add(Menu::ContactTree, window, "contactTreeMenu", QString());
    contacts->addAction(add(Command::SortAscending, "sortAscending", QStringLiteral("Sortieren aufsteigend")));
    contacts->addAction(add(Command::SortDescending, "sortDescending", QStringLiteral("Sortieren absteigend")));
    contacts->addSeparator();
    contacts->addAction(
        add(Command::SynchronizeContacts, "synchronizeContacts", QStringLiteral("Kontakte synchronisieren")));
    contacts->addSeparator();
    contacts->addAction(add(Command::SearchContactInTree, "searchContactInTree", QStringLiteral("Kontakt suchen")));
    // The separators come from addSeparator and are filed in m_actions directly rather than
    // through add, so action() returns them like any command; both start hidden.
    QAction* ownContactSeparator = contacts->addSeparator();
    ownContactSeparator->setObjectName(QStringLiteral("ownContactSeparator"));
    ownContactSeparator->setVisible(false);
    m_actions[static_cast<size_t>(Command::OwnContactSeparator)] = ownContactSeparator;
    contacts->addAction(add(Command::NewContactInTree, "newContactInTree", QStringLiteral("Eigene Kontakte erfassen")));
    contacts->addAction(add(Command::EditOwnContact, "editOwnContact", QStringLiteral("Eigene Kontakte bearbeiten")));
    contacts->addAction(add(Command::DeleteOwnContact, "deleteOwnContact", QStringLiteral("Eigene Kontakte löschen")));
    QAction* folderSeparator = contacts->addSeparator();
    folderSeparator->setObjectName(QStringLiteral("folderSeparator"));
    folderSeparator->setVisible(false);
    m_actions[static_cast<size_t>(Command::FolderSeparator)] = folderSeparator;
    contacts->addAction(add(Command::NewFolder, "newFolder", QStringLiteral("Ordner anlegen")));
    contacts->addAction(add(Command::RenameFolder, "renameFolder", QStringLiteral("Ordner umbenennen")));
    contacts->addAction(add(Command::DeleteFolder, "deleteFolder", QStringLiteral("Ordner löschen")));
    contacts->addAction(add(Command::ImportContacts, "importContacts", QStringLiteral("Kontakte importieren...")));
    contacts->addAction(add(Command::ExportContacts, "exportContacts", QStringLiteral("Kontakte exportieren...")));

    // The fax attachment menu has a single entry, which removes an attachment.
    QMenu* attachments = add(Menu::FaxAttachments, window, "faxAttachmentsMenu", QString());
    attachments->addAction(
        add(Command::RemoveFaxAttachment, "removeFaxAttachment", QStringLiteral("Anlage entfernen")));
}
