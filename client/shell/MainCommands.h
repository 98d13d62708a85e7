#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

// Every command of the main window: the main menu, the tool bar and the
// context menus with their captions, shortcuts and start states. The window
// connects the commands whose operations exist; the others are present and
// do nothing yet. Object names follow the window's handler names so that
// code and tests can find each command.
class MainCommands : public QObject
{
    Q_OBJECT

public:
    explicit MainCommands(QMainWindow* window);

    // Main menu "Datei"
    QAction* MI_manKontakt;                 // "Telefonnummer eingeben"
    QAction* MI_newTextbausteinDatei;       // "Textbaustein erfassen" (hidden)
    QAction* MI_VerteilerlistespeichernDatei; // "Verteilerliste speichern" (hidden)
    QAction* MI_Historie2;
    QAction* MI_Datenbank;
    QAction* MI_exit;
    // Main menu "Bearbeiten" (several also stand in the context menus)
    QAction* MI_Telefonnummerloeschen;      // btnvertClick
    QAction* MI_Verteilerlistedelete2;
    QAction* MI_Nachrichtloeschen;
    QAction* MI_Verteilerlistespeichern;
    QMenu* MI_Verteilerlisteloeschen;       // generated: delete a saved list
    QAction* MI_Textbausteinerfassen;
    QMenu* MI_Textbausteinloeschen;         // generated: delete a text block
    QAction* MI_EigeneAdressenErfassen;
    QAction* MI_search;
    QAction* MI_Marketingselektion;
    QAction* MI_birthday;
    QAction* MI_senddate;
    QAction* MI_send;
    QAction* MI_sendFlash;
    // "Aktionen", "Extras", "Hilfe"
    QAction* MI_kundencenter;
    QAction* mi_proxy;
    QAction* MI_options;
    QAction* MI_homepage;
    QAction* MI_EMail;
    QAction* MI_update;
    QAction* MI_info;

    // Tool bar
    QToolBar* ToolBar1;
    QAction* tbtAdressen;
    QAction* ToolButton1;
    QAction* ToolButton4;
    QAction* Tbtn_contactsearch;
    QAction* TBtn_Marketingselektion;
    QAction* TBtn_birthday;
    QAction* Tbtn_showhistory;
    QAction* TBtn_versandzeitpunkt;
    QAction* ToolButton7;
    QAction* ToolButton5;

    // Context menus
    QMenu* Popup_Verteiler;
    QAction* MI_VerteilerlisteLeeren;       // "Verteilerliste löschen": clears the list
    QMenu* MI_Verteilerlisteladen;          // generated
    QMenu* Popup_Nachricht;
    QAction* MI_clipboard_import;
    QAction* MI_Textbausteinspeichern;
    QMenu* MI_Textbausteineinfuegen;        // generated
    QMenu* PopUp_contacts;
    QAction* MI_Aufsteigend;
    QAction* MI_Absteigend;
    QAction* MI_refresh;
    QAction* MI_Suche1;
    QAction* MI_Line_myContact;
    QAction* MI_myContact_new;
    QAction* MI_myContact_edit;
    QAction* MI_myContact_delete;
    QAction* MI_Line_Folder;
    QAction* MI_Folder_new;
    QAction* MI_Folder_edit;
    QAction* MI_Folder_delete;
    QMenu* Popup_faxatt;
    QAction* MI_faxattRemove;
    QMenu* PopUp_History;                   // generated; also the "Historie" tool button

private:
    void buildMainMenu(QMainWindow* window);
    void buildToolBar(QMainWindow* window);
    void buildContextMenus(QMainWindow* window);

    QAction* command(const char* name, const QString& caption);
    QMenu* submenu(QWidget* parent, const char* name, const QString& caption);
};
