/*
 * Keeps two menus, the history submenu and a popup, in step with the recipient history and puts a
 * clicked former recipient back into the address book. The history's changed signal rebuilds both
 * menus, and each entry carries a tag from which takeEntry recovers its position in the list.
 * applyHistorySwitch has to run before readAtStartup: the switch it remembers starts off, and
 * readAtStartup reads only when it is on. The popup opens at a point taken as relative to the
 * window's client area, then shifted by a fixed offset.
 */
#include "shell/HistoryController.h"

#include "history/RecipientHistory.h"
#include "settings/Settings.h"
#include "settings/SettingsKeys.h"
#include "shell/AccessKeys.h"
#include "shell/AddressBookController.h"
#include "shell/MainCommands.h"

#include <QAction>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

HistoryController::HistoryController(Settings& settings, MainCommands& commands, AddressBookController& addressBook,
                                     QMainWindow* window)
    : QObject(window)
    , m_settings(settings)
    , m_commands(commands)
    , m_addressBook(addressBook)
    , m_window(window)
    , m_history(new RecipientHistory(settings, this))
    , m_popup(new QMenu(window))
{
    m_popup->setObjectName(QStringLiteral("historyPopup"));
    m_popup->setTitle(QStringLiteral("Historie"));

    connect(m_history, &RecipientHistory::changed, this, &HistoryController::fillMenus);
    // The tool button and the "Datei" entry open the same popup, at a point worked out differently
    // for each.
    connect(commands.action(Command::HistoryButton), &QAction::triggered, this,
            &HistoryController::showPopupFromToolBar);
    connect(commands.action(Command::ShowHistory), &QAction::triggered, this, &HistoryController::showPopupFromMenu);
}

HistoryController::~HistoryController() = default;

void HistoryController::applyHistorySwitch()
{
    // Remembered so that readAtStartup can skip the read when the history is switched off.
    m_switchOn = m_settings.value(SettingsKeys::kHistoryOK);
    if (m_switchOn) {
        m_history->read(); // the menus follow through changed()
    } else {
        m_commands.menu(Menu::History)->menuAction()->setEnabled(false);
        m_history->deleteStored();
    }
}

void HistoryController::readAtStartup()
{
    // The stored settings applied earlier in the start-up may have read it
    // already; the file holds nothing newer since.
    if (m_switchOn && !m_history->isSettled())
        m_history->read();
}

void HistoryController::storeOnClose()
{
    // Stores whatever is in memory without looking at the switch.
    m_history->store();
}

void HistoryController::fillMenus()
{
    QMenu* submenu = m_commands.menu(Menu::History);
    for (QMenu* menu : {submenu, m_popup}) {
        menu->clear(); // deletes the entries it made
    }
    const QList<HistoryEntry>& entries = m_history->entries();
    // Only the submenu's entry is disabled for an empty history; the popup's state is not touched.
    submenu->menuAction()->setEnabled(!entries.isEmpty());

    for (qsizetype position = 0; position < entries.size(); ++position) {
        const HistoryEntry& entry = entries.at(position);
        // An entry without a name stays in the history but is not offered.
        if (entry.customerName.isEmpty())
            continue;
        // A name shows as typed: "&" would mark an access key.
        const QString caption = QString(entry.customerName).replace(QLatin1Char('&'), QStringLiteral("&&"))
                                + QStringLiteral("  [") + entry.customerPhone + QLatin1Char(']');
        // Example: the entry at position 2 gets tag 303, and takeEntry subtracts kFirstTag to get
        // 2 back. Skipped nameless entries still use up their positions, so the tags stay in line
        // with the list.
        const int tag = kFirstTag + static_cast<int>(position);
        for (QMenu* menu : {submenu, m_popup}) {
            QAction* action = menu->addAction(caption);
            action->setData(tag);
            // Both menus get an action with the same tag, so a click in either resolves to the
            // same entry.
            connect(action, &QAction::triggered, this, [this, tag] { takeEntry(tag); });
        }
    }
    for (QMenu* menu : {submenu, m_popup})
        assignAccessKeys(menu);
}

void HistoryController::takeEntry(int tag)
{
    const std::optional<HistoryEntry> entry = m_history->entryAt(tag - kFirstTag);
    // When entryAt yields nothing for the position, the click is ignored.
    if (!entry)
        return;
    m_addressBook.addTypedRecipient(entry->customerName, entry->customerPhone);
}

QPoint HistoryController::popupPosition(QPoint clientPoint) const
{
    // The client area starts below the menu bar, so its height is added before mapping; without a
    // menu widget 0 is added. Example: with a 25-pixel menu bar, client point (36, 24) becomes
    // window point (36, 49), which is mapped to the screen before the (40, 30) offset is added.
    const int menuBarHeight = m_window->menuWidget() ? m_window->menuWidget()->height() : 0;
    return m_window->mapToGlobal(QPoint(0, menuBarHeight) + clientPoint) + kPopupOffset;
}

void HistoryController::showPopupFromButton(QPoint release)
{
    m_popup->popup(popupPosition(release));
}

void HistoryController::showPopupFromMenu()
{
    showPopupFromButton(kMenuEntryPoint);
}

void HistoryController::showPopupFromToolBar()
{
    // Where the button was released; a button pressed from the keyboard
    // counts as released where the pointer is nearest to it.
    QPoint release = kMenuEntryPoint;
    // Without a widget for the button's action, the fixed kMenuEntryPoint is used.
    if (QWidget* button = m_commands.toolBar()->widgetForAction(m_commands.action(Command::HistoryButton))) {
        const QPoint pointer = button->mapFromGlobal(QCursor::pos());
        const QRect area = button->rect();
        // Clamping keeps the point inside the button: for a button 80 pixels wide, a pointer 100
        // pixels to its left gives x 0, and a pointer inside keeps its own coordinates.
        release = QPoint(std::clamp(pointer.x(), area.left(), area.right()),
                         std::clamp(pointer.y(), area.top(), area.bottom()));
    }
    showPopupFromButton(release);
}
