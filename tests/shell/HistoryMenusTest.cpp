/*
 * Tests the recipient history as the main window shows it in two menus, the History submenu and a
 * popup, both filled from numbered name/phone values stored under kHistoryKey in the user settings
 * file. HistoryWindow adds helpers to MainWindowFixture that write those values before start() and
 * read the phones back after the window closes. The tests cover reading at startup, a click
 * putting a recipient back into the list, where the popup opens, switching the history off and on,
 * and storing on close, whether by Quit or by SIGTERM.
 */
#include "base/TerminationSignal.h"
#include "contacts/RecipientListModel.h"
#include "history/HistoryStore.h"
#include "history/RecipientHistory.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "shell/AccessKeys.h"
#include "shell/HistoryController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using SettingsKeys::kHistoryKey;

namespace {

struct HistoryWindow : MainWindowFixture
{
    // The user settings file, read and written directly, below the window.
    SettingsFile& file = settings.userFile();

    // Writes one entry's name and phone under the value names HistoryStore gives for that number;
    // a test calls it before start() so the window reads the entry.
    void storeEntry(int number, const QString& name, const QString& phone)
    {
        ASSERT_TRUE(file.writeText(kHistoryKey, HistoryStore::nameValue(number), name));
        ASSERT_TRUE(file.writeText(kHistoryKey, HistoryStore::phoneValue(number), phone));
    }

    // Reads numbers 1 to 30 and skips missing ones, so the result shows both the order and whether
    // gaps were closed.
    QStringList storedPhones() const
    {
        QStringList phones;
        for (int number = 1; number <= 30; ++number)
            if (const TextResult phone = file.readText(kHistoryKey, HistoryStore::phoneValue(number)); phone.found())
                phones << phone.value;
        return phones;
    }

    QMenu* submenu() { return window().commands()->menu(MainCommands::Menu::History); }
    QMenu* popup() { return window().history()->popupMenu(); }
};

// "caption #tag" for every entry of a menu, the caption as it shows.
QStringList entriesOf(const QMenu* menu)
{
    // One line per action, with the access key taken out of the caption and the tag held in the
    // action's data.
    QStringList result;
    for (const QAction* action : menu->actions())
        result << withoutAccessKey(action->text()) + u" #"_s + action->data().toString();
    return result;
}

} // namespace

TEST(HistoryMenus, startUpReadsTheHistoryIntoBothMenusAndAClickPutsTheRecipientBack)
{
    HistoryWindow f;
    ASSERT_TRUE(f.settings.setValue(SettingsKeys::kHistoryOK, true));
    f.storeEntry(1, u"Muster, Max"_s, u"0171 111"_s);
    f.storeEntry(2, QString(), u"0172 222"_s); // kept, but not offered
    f.storeEntry(4, u"Beta"_s, u"0174 444"_s); // after a gap
    MainWindow& form = f.start();

    // The nameless entry 2 is not offered, so the tags jump from 301 to 303.
    const QStringList expected {u"Muster, Max  [0171 111] #301"_s, u"Beta  [0174 444] #303"_s};
    EXPECT_EQ(entriesOf(f.submenu()), expected);
    EXPECT_EQ(entriesOf(f.popup()), expected);
    EXPECT_TRUE(f.submenu()->menuAction()->isEnabled());

    RecipientListModel& list = form.recipientList();
    // Beta is added first, then once more from the submenu, then Muster; the repeated number
    // leaves the list at two.
    f.popup()->actions().at(1)->trigger();
    f.submenu()->actions().at(1)->trigger(); // the same number again
    f.submenu()->actions().at(0)->trigger();
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.entryAt(0)->fileAs(), u"Beta"_s);
    EXPECT_EQ(list.numberOf(*list.entryAt(0)), u"0174 444"_s);
    EXPECT_EQ(list.numberOf(*list.entryAt(1)), u"0171 111"_s);
    EXPECT_TRUE(form.commands()->action(MainCommands::Command::ClearRecipients)->isEnabled())
        << "the commands follow the list as after a typed number";
    // A tag no entry carries leaves the list unchanged.
    form.history()->takeEntry(HistoryController::kFirstTag + 7); // no such entry
    EXPECT_EQ(list.count(), 2);

    // A delivered SMS to a new number shows at the top of both menus.
    form.history()->history().add(u"Neu"_s, u"0160 000"_s);
    EXPECT_EQ(entriesOf(f.popup()).first(), u"Neu  [0160 000] #301"_s);
    EXPECT_EQ(entriesOf(f.submenu()).size(), 3);

    form.close();
    // The nameless entry is stored too, and the entries are renumbered so that no number is
    // skipped.
    EXPECT_EQ(f.storedPhones(), QStringList({u"0160 000"_s, u"0171 111"_s, u"0172 222"_s, u"0174 444"_s}))
        << "stored again without the gap";
}

TEST(HistoryMenus, toolButtonAndFileMenuOpenThePopupBelowTheWindowsUpperLeft)
{
    HistoryWindow f;
    MainWindow& form = f.start();
    // With no stored entries the submenu is disabled.
    EXPECT_FALSE(f.submenu()->menuAction()->isEnabled()) << "nothing to offer";

    const QPoint expected = form.history()->popupPosition(HistoryController::kMenuEntryPoint);
    // The popup's point for the menu entry, checked against fixed offsets from the window's upper
    // left, below the menu bar.
    EXPECT_EQ(expected, form.mapToGlobal(QPoint(36 + 40, form.menuBar()->height() + 24 + 30)));
    form.commands()->action(MainCommands::Command::ShowHistory)->trigger();
    EXPECT_TRUE(f.popup()->isVisible());
    EXPECT_EQ(f.popup()->pos(), expected);
    f.popup()->hide();

    form.commands()->action(MainCommands::Command::HistoryButton)->trigger();
    EXPECT_TRUE(f.popup()->isVisible());
    f.popup()->hide();
}

TEST(HistoryMenus, switchedOffTheStoredHistoryIsDeletedAndOnlyThisRunIsStored)
{
    HistoryWindow f;
    f.storeEntry(1, u"Alt"_s, u"0170"_s);
    MainWindow& form = f.start();
    // With the switch off, startup deletes the whole history key.
    EXPECT_FALSE(f.file.keyExists(kHistoryKey));
    EXPECT_FALSE(f.submenu()->menuAction()->isEnabled());
    EXPECT_TRUE(f.popup()->actions().isEmpty());

    // An entry added while running enables the submenu even with the history switched off.
    form.history()->history().add(u"Neu"_s, u"0160"_s);
    EXPECT_TRUE(f.submenu()->menuAction()->isEnabled());
    form.close();
    EXPECT_EQ(f.storedPhones(), QStringList({u"0160"_s}));

    // Switched on while running: the stored history is read again.
    HistoryWindow g;
    // A second fixture on new folders; the switch is turned on only after startup.
    g.start();
    ASSERT_TRUE(g.settings.setValue(SettingsKeys::kHistoryOK, true));
    g.storeEntry(1, u"Alt"_s, u"0170"_s);
    // Rereads the stored history now that the switch is on.
    g.window().history()->applyHistorySwitch();
    EXPECT_EQ(entriesOf(g.popup()), QStringList({u"Alt  [0170] #301"_s}));
}

TEST(HistoryMenus, closingStoresTheNewestEntriesAlsoWhenAskedToEndBySignal)
{
    for (const bool bySignal : {false, true}) {
        HistoryWindow f;
        ASSERT_TRUE(f.settings.setValue(SettingsKeys::kHistoryOK, true));
        // HistoryLength 2: two stored entries plus one added make three in memory, of which only
        // the newest two, Drei and then Eins, are stored.
        ASSERT_TRUE(f.settings.userFile().writeNumber(SettingsKeys::kRootKey, u"HistoryLength", 2));
        f.storeEntry(1, u"Eins"_s, u"01"_s);
        f.storeEntry(2, u"Zwei"_s, u"02"_s);
        MainWindow& form = f.start();
        form.history()->history().add(u"Drei"_s, u"03"_s);
        EXPECT_EQ(form.history()->history().entries().size(), 3) << bySignal;

        QSignalSpy closed(&form, &MainWindow::closed);
        if (bySignal) {
            // As main() wires it: the end signal closes the window as "Beenden" does.
            TerminationSignal termination;
            QObject::connect(&termination, &TerminationSignal::requested, &form, &QWidget::close);
            // raise must succeed; closed.wait then gives the signal's close up to 5 s to arrive.
            ASSERT_EQ(::raise(SIGTERM), 0);
            EXPECT_TRUE(closed.wait(5000));
        } else {
            form.commands()->action(MainCommands::Command::Quit)->trigger();
        }
        // Either path must close the window exactly once.
        EXPECT_EQ(closed.count(), 1) << bySignal;
        EXPECT_EQ(f.storedPhones(), QStringList({u"03"_s, u"01"_s})) << bySignal;
    }
}
