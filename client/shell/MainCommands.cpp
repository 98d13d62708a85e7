#include "shell/MainCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

MainCommands::MainCommands(QMainWindow* window)
    : QObject(window)
{
    buildMainMenu(window);
    buildToolBar(window);
    buildContextMenus(window);
}

QAction* MainCommands::command(const char* name, const QString& caption)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu* MainCommands::submenu(QWidget* parent, const char* name, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

void MainCommands::buildMainMenu(QMainWindow* window)
{
    QMenuBar* bar = window->menuBar();

    QMenu* datei = bar->addMenu(QStringLiteral("Datei"));
    MI_manKontakt = command("MI_manKontakt", QStringLiteral("Telefonnummer eingeben"));
    MI_newTextbausteinDatei = command("MI_newTextbausteinDatei", QStringLiteral("Textbaustein erfassen"));
    MI_newTextbausteinDatei->setVisible(false);
    MI_VerteilerlistespeichernDatei =
        command("MI_VerteilerlistespeichernDatei", QStringLiteral("Verteilerliste speichern"));
    MI_VerteilerlistespeichernDatei->setVisible(false);
    MI_VerteilerlistespeichernDatei->setEnabled(false);
    MI_Historie2 = command("MI_Historie2", QStringLiteral("Historie anzeigen"));
    MI_Datenbank = command("MI_Datenbank", QStringLiteral("Datenbank"));
    MI_exit = command("MI_exit", QStringLiteral("Beenden"));
    datei->addAction(MI_manKontakt);
    datei->addAction(MI_newTextbausteinDatei);
    datei->addAction(MI_VerteilerlistespeichernDatei);
    datei->addSeparator();
    datei->addAction(MI_Historie2);
    datei->addSeparator();
    datei->addAction(MI_Datenbank);
    datei->addSeparator();
    datei->addAction(MI_exit);

    QMenu* bearbeiten = bar->addMenu(QStringLiteral("Bearbeiten"));
    MI_Telefonnummerloeschen = command("MI_Telefonnummerloeschen", QStringLiteral("Telefonnummer löschen"));
    MI_Verteilerlistedelete2 =
        command("MI_Verteilerlistedelete2", QStringLiteral("Komplette Verteilerliste löschen"));
    MI_Nachrichtloeschen = command("MI_Nachrichtloeschen", QStringLiteral("Nachricht löschen"));
    MI_Verteilerlistespeichern =
        command("MI_Verteilerlistespeichern", QStringLiteral("Verteilerliste speichern"));
    MI_Verteilerlisteloeschen =
        submenu(bearbeiten, "MI_Verteilerlisteloeschen", QStringLiteral("Verteilerliste löschen"));
    MI_Textbausteinerfassen = command("MI_Textbausteinerfassen", QStringLiteral("Textbaustein erfassen"));
    MI_Textbausteinloeschen =
        submenu(bearbeiten, "MI_Textbausteinloeschen", QStringLiteral("Textbaustein löschen"));
    MI_EigeneAdressenErfassen =
        command("MI_EigeneAdressenErfassen", QStringLiteral("Eigene Kontakte erfassen"));
    MI_search = command("MI_search", QStringLiteral("Kontakt suchen"));
    MI_search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    MI_Marketingselektion = command("MI_Marketingselektion", QStringLiteral("Marketing selektion"));
    MI_Marketingselektion->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    MI_birthday = command("MI_birthday", QStringLiteral("Geburtstag/Jahrestag"));
    MI_birthday->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    MI_senddate = command("MI_senddate", QStringLiteral("Versandzeitpunkt festlegen"));
    MI_send = command("MI_send", QStringLiteral("Nachricht versenden"));
    MI_send->setShortcut(QKeySequence(Qt::Key_F9));
    MI_sendFlash = command("MI_sendFlash", QStringLiteral("Nachricht versenden [Flash-SMS]"));
    for (QAction* disabled : {MI_Telefonnummerloeschen, MI_Verteilerlistedelete2, MI_Nachrichtloeschen,
                              MI_Verteilerlistespeichern, MI_send, MI_sendFlash})
        disabled->setEnabled(false);
    MI_Verteilerlisteloeschen->setEnabled(false);
    bearbeiten->addAction(MI_Telefonnummerloeschen);
    bearbeiten->addAction(MI_Verteilerlistedelete2);
    bearbeiten->addSeparator();
    bearbeiten->addAction(MI_Nachrichtloeschen);
    bearbeiten->addSeparator();
    bearbeiten->addAction(MI_Verteilerlistespeichern);
    bearbeiten->addMenu(MI_Verteilerlisteloeschen);
    bearbeiten->addSeparator();
    bearbeiten->addAction(MI_Textbausteinerfassen);
    bearbeiten->addMenu(MI_Textbausteinloeschen);
    bearbeiten->addSeparator();
    bearbeiten->addAction(MI_EigeneAdressenErfassen);
    bearbeiten->addSeparator();
    bearbeiten->addAction(MI_search);
    bearbeiten->addAction(MI_Marketingselektion);
    bearbeiten->addAction(MI_birthday);
    bearbeiten->addSeparator();
    bearbeiten->addAction(MI_senddate);
    bearbeiten->addSeparator();
    bearbeiten->addAction(MI_send);
    bearbeiten->addAction(MI_sendFlash);

    QMenu* aktionen = bar->addMenu(QStringLiteral("Aktionen"));
    MI_kundencenter = command("MI_kundencenter", QStringLiteral("Kundencenter"));
    mi_proxy = command("mi_proxy", QStringLiteral("Proxy-Server"));
    mi_proxy->setVisible(false);
    aktionen->addAction(MI_kundencenter);
    aktionen->addAction(mi_proxy);

    QMenu* extras = bar->addMenu(QStringLiteral("Extras"));
    MI_options = command("MI_options", QStringLiteral("Optionen"));
    extras->addAction(MI_options);

    QMenu* hilfe = bar->addMenu(QStringLiteral("Hilfe"));
    MI_homepage = command("MI_homepage", QStringLiteral("Tavrin GmbH Homepage"));
    MI_EMail = command("MI_EMail", QStringLiteral("Kontakt per E-Mail"));
    MI_update = command("MI_update", QStringLiteral("Jetzt nach Updates suchen"));
    MI_info = command("MI_info", QStringLiteral("Info über Sendora"));
    hilfe->addAction(MI_homepage);
    hilfe->addSeparator();
    hilfe->addAction(MI_EMail);
    hilfe->addAction(MI_update);
    hilfe->addSeparator();
    hilfe->addAction(MI_info);
}

void MainCommands::buildToolBar(QMainWindow* window)
{
    ToolBar1 = window->addToolBar(QStringLiteral("Werkzeugleiste"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->toggleViewAction()->setVisible(false);

    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        QAction* action = command(name, caption);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        ToolBar1->addAction(action);
        return action;
    };
    tbtAdressen = button("tbtAdressen", QStringLiteral("Kontakt"), QStringLiteral("Eigene Kontakte erfassen"));
    tbtAdressen->setEnabled(false);
    ToolButton1 = button("ToolButton1", QStringLiteral("Telefon"), QStringLiteral("Telefonnummer eingeben"));
    ToolButton4 =
        button("ToolButton4", QStringLiteral(" Textbaustein "), QStringLiteral("Textbaustein erfassen"));
    ToolBar1->addSeparator();
    Tbtn_contactsearch =
        button("Tbtn_contactsearch", QStringLiteral("Suche"), QStringLiteral("Kontakt suchen"));
    TBtn_Marketingselektion = button("TBtn_Marketingselektion", QStringLiteral("Marketing"),
                                     QStringLiteral("Marketing selektion"));
    TBtn_birthday =
        button("TBtn_birthday", QStringLiteral("Geburtstag"), QStringLiteral("Geburtstag/Jahrestag"));
    Tbtn_showhistory =
        button("Tbtn_showhistory", QStringLiteral("Historie"), QStringLiteral("Historie anzeigen"));
    TBtn_versandzeitpunkt = button("TBtn_versandzeitpunkt", QStringLiteral("Zeitversand"),
                                   QStringLiteral("Versandzeitpunkt festlegen"));
    ToolBar1->addSeparator();
    ToolButton7 = button("ToolButton7", QStringLiteral("FAX"), QStringLiteral("FAX"));
    ToolButton5 = button("ToolButton5", QStringLiteral("Kundencenter"), QStringLiteral("Kundencenter"));
}

void MainCommands::buildContextMenus(QMainWindow* window)
{
    Popup_Verteiler = submenu(window, "Popup_Verteiler", QString());
    MI_VerteilerlisteLeeren = command("MI_VerteilerlisteLeeren", QStringLiteral("Verteilerliste löschen"));
    MI_VerteilerlisteLeeren->setEnabled(false);
    MI_Verteilerlisteladen =
        submenu(Popup_Verteiler, "MI_Verteilerlisteladen", QStringLiteral("Verteilerliste laden"));
    PopUp_History = submenu(window, "PopUp_History", QStringLiteral("Historie anzeigen"));
    Popup_Verteiler->addAction(MI_manKontakt);
    Popup_Verteiler->addAction(MI_Telefonnummerloeschen);
    Popup_Verteiler->addAction(MI_VerteilerlisteLeeren);
    Popup_Verteiler->addSeparator();
    Popup_Verteiler->addAction(MI_Verteilerlistespeichern);
    Popup_Verteiler->addMenu(MI_Verteilerlisteladen);
    Popup_Verteiler->addSeparator();
    Popup_Verteiler->addMenu(PopUp_History);

    Popup_Nachricht = submenu(window, "Popup_Nachricht", QString());
    MI_clipboard_import =
        command("MI_clipboard_import", QStringLiteral("Text aus Zwischenablage einfügen"));
    MI_Textbausteinspeichern =
        command("MI_Textbausteinspeichern", QStringLiteral("Textbaustein speichern"));
    MI_Textbausteinspeichern->setEnabled(false);
    MI_Textbausteineinfuegen =
        submenu(Popup_Nachricht, "MI_Textbausteineinfuegen", QStringLiteral("Textbaustein einfügen"));
    Popup_Nachricht->addAction(MI_clipboard_import);
    Popup_Nachricht->addSeparator();
    Popup_Nachricht->addAction(MI_Textbausteinspeichern);
    Popup_Nachricht->addMenu(MI_Textbausteineinfuegen);
    Popup_Nachricht->addSeparator();
    Popup_Nachricht->addAction(MI_Nachrichtloeschen);
    Popup_Nachricht->addSeparator();
    Popup_Nachricht->addAction(MI_send);
    Popup_Nachricht->addAction(MI_sendFlash);

    PopUp_contacts = submenu(window, "PopUp_contacts", QString());
    MI_Aufsteigend = command("MI_Aufsteigend", QStringLiteral("Sortieren aufsteigend"));
    MI_Absteigend = command("MI_Absteigend", QStringLiteral("Sortieren absteigend"));
    MI_refresh = command("MI_refresh", QStringLiteral("Kontakte synchronisieren"));
    MI_Suche1 = command("MI_Suche1", QStringLiteral("Kontakt suchen"));
    MI_myContact_new = command("MI_myContact_new", QStringLiteral("Eigene Kontakte erfassen"));
    MI_myContact_edit = command("MI_myContact_edit", QStringLiteral("Eigene Kontakte bearbeiten"));
    MI_myContact_delete = command("MI_myContact_delete", QStringLiteral("Eigene Kontakte löschen"));
    MI_Folder_new = command("MI_Folder_new", QStringLiteral("Ordner anlegen"));
    MI_Folder_edit = command("MI_Folder_edit", QStringLiteral("Ordner umbenennen"));
    MI_Folder_delete = command("MI_Folder_delete", QStringLiteral("Ordner löschen"));
    PopUp_contacts->addAction(MI_Aufsteigend);
    PopUp_contacts->addAction(MI_Absteigend);
    PopUp_contacts->addSeparator();
    PopUp_contacts->addAction(MI_refresh);
    PopUp_contacts->addSeparator();
    PopUp_contacts->addAction(MI_Suche1);
    MI_Line_myContact = PopUp_contacts->addSeparator();
    MI_Line_myContact->setVisible(false);
    PopUp_contacts->addAction(MI_myContact_new);
    PopUp_contacts->addAction(MI_myContact_edit);
    PopUp_contacts->addAction(MI_myContact_delete);
    MI_Line_Folder = PopUp_contacts->addSeparator();
    MI_Line_Folder->setVisible(false);
    PopUp_contacts->addAction(MI_Folder_new);
    PopUp_contacts->addAction(MI_Folder_edit);
    PopUp_contacts->addAction(MI_Folder_delete);

    Popup_faxatt = submenu(window, "Popup_faxatt", QString());
    MI_faxattRemove = command("MI_faxattRemove", QStringLiteral("Anlage entfernen"));
    Popup_faxatt->addAction(MI_faxattRemove);
}
