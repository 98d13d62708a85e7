#pragma once

#include <QObject>
#include <QPoint>

class AddressBookController;
class MainCommands;
class QMainWindow;
class QMenu;
class RecipientHistory;
class Settings;

// The recipient history in the main window: its two menus (the submenu
// "Historie anzeigen" of the recipient list's context menu and the popup of
// the "Historie" tool button and the "Datei" entry), the click that puts a
// former recipient back into the list, and when the history is read,
// deleted and stored.
class HistoryController : public QObject
{
    Q_OBJECT

public:
    // Menu entries carry this tag plus their entry's position in the list.
    static constexpr int kFirstTag = 301;
    // The popup opens this far right of and below the point it is asked for.
    static constexpr QPoint kPopupOffset {40, 30};
    // The point within the tool button that the "Datei" entry stands for.
    static constexpr QPoint kMenuEntryPoint {36, 24};

    HistoryController(Settings& settings, MainCommands& commands, AddressBookController& addressBook,
                      QMainWindow* window);
    ~HistoryController() override;

    // The send job offers every recipient of a delivered SMS here.
    RecipientHistory& history() { return *m_history; }
    QMenu* popupMenu() const { return m_popup; }

    // The history part of applying the stored settings: with "HistoryOK"
    // on, read the stored history and build the menus; with it off, disable
    // the submenu and delete the stored history. Remembers the switch for
    // readAtStartup.
    void applyHistorySwitch();
    // The start-up step "Lese Historie...": reads the history again when the
    // switch was on.
    void readAtStartup();
    // The window closes: the stored history becomes what is in memory.
    void storeOnClose();

    // Where the popup opens for a point given in the window's client area
    // (the area below its menu bar), in screen coordinates.
    QPoint popupPosition(QPoint clientPoint) const;

public slots:
    // Both menus anew from the history.
    void fillMenus();
    // A menu entry with this tag was clicked.
    void takeEntry(int tag);
    // The tool button was released at this point of its own.
    void showPopupFromButton(QPoint release);
    // The "Datei" entry "Historie anzeigen".
    void showPopupFromMenu();

private:
    void showPopupFromToolBar();

    Settings& m_settings;
    MainCommands& m_commands;
    AddressBookController& m_addressBook;
    QMainWindow* m_window;
    RecipientHistory* m_history;
    QMenu* m_popup; // owned by the window
    bool m_switchOn = false;
};
