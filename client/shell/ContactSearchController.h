#pragma once

#include <QObject>

#include <functional>

class AddressBookController;
class Clock;
class ContactSearchDialog;
class MainCommands;
class MarketingDialog;
class QDialog;
class QWidget;
class StatusPanels;

// "Kontakt suchen" (menu, tool button, tree menu), "Marketing selektion"
// (menu, tool button) and "Geburtstag/Jahrestag" (menu, tool button): opens
// the dialog over the window and takes what it hands over into the
// recipient list, saying in the status bar how many found contacts had no
// number for the compose mode.
class ContactSearchController : public QObject
{
    Q_OBJECT

public:
    // Shows a dialog and returns when it is closed; tests work it instead
    // of a user.
    using DialogRunner = std::function<void(QDialog&)>;

    ContactSearchController(AddressBookController& addressBook, MainCommands& commands, StatusPanels& statusPanels,
                            const Clock& clock, QWidget* window);

    void setDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

    void openSearch();
    void openMarketing();
    void openReminders();

private:
    void takeFound(const QList<qint32>& entryIds);

    AddressBookController& m_addressBook;
    StatusPanels& m_statusPanels;
    const Clock& m_clock;
    QWidget* m_window;
    DialogRunner m_runner;
};
