/*
 * Tests assignAccessKeys and withoutAccessKey. The first gives each menu entry an ampersand-marked
 * access key; the second strips such marks for display. Small helpers build QMenus from caption
 * lists and read back captions and Qt's mnemonic keys. This lets the rules be checked case by
 * case: first free letter or digit, keys already set, entries shared by several menus, and
 * submenus. A FilledWindow fixture then starts a full main window with saved lists, text blocks
 * and history so every generated menu has entries. The last two tests check every menu for one
 * unique key per entry and drive one key through the keyboard.
 */
#include "shell/AccessKeys.h"

#include "contacts/ContactEntry.h"
#include "database/Database.h"
#include "database/TextBlockStore.h"
#include "history/RecipientHistory.h"
#include "lists/DistributionLists.h"
#include "messaging/widgets/LimitedTextEdit.h"
#include "notify/widgets/TrayController.h"
#include "settings/SettingsKeys.h"
#include "shell/ApplicationSetup.h"
#include "shell/ComposeController.h"
#include "shell/HistoryController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

namespace {

// Converts UTF-8 literals so cases can hold umlauts and other non-Latin-1 letters.
QStringList strings(std::initializer_list<const char*> items)
{
    QStringList result;
    for (const char* item : items)
        result << QString::fromUtf8(item);
    return result;
}

// A menu built from captions: "-" is a separator, "~" marks a hidden entry.
void fill(QMenu& menu, const QStringList& captions)
{
    for (const QString& caption : captions) {
        if (caption == u"-") {
            menu.addSeparator();
            continue;
        }
        // A leading tilde is stripped from the caption and makes the entry invisible.
        const bool hidden = caption.startsWith(u'~');
        menu.addAction(hidden ? caption.mid(1) : caption)->setVisible(!hidden);
    }
}

QStringList captionsOf(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        result << (action->isSeparator() ? u"-"_s : action->text());
    return result;
}

// The entries that are no separators, each with its access key as Qt reads
// it from the caption (empty for an entry without one).
QList<std::pair<QAction*, QKeySequence>> keysOf(const QMenu& menu)
{
    QList<std::pair<QAction*, QKeySequence>> keys;
    for (QAction* action : menu.actions()) {
        // QKeySequence::mnemonic yields Alt plus the character after a single ampersand, or an
        // empty sequence when there is none.
        if (!action->isSeparator())
            keys.append({action, QKeySequence::mnemonic(action->text())});
    }
    return keys;
}

} // namespace

TEST(AccessKeys, eachEntryGetsTheFirstFreeLetterOrDigitOfItsCaption)
{
    // Example from the first case: Datei takes D; Drucken finds D taken and takes r; Beenden takes
    // B; Bearbeiten finds B taken and takes e. In the digit case, [01] takes 0, [02] finds 0 taken
    // and takes 2, and [10] takes the free 1. In "no free character", AB gets nothing because A
    // and B are already used regardless of case.
    const struct
    {
        const char* name;
        QStringList captions;
        QStringList expected;
    } cases[] = {
        {"first letters, then the next free one", strings({"Datei", "Drucken", "Beenden", "Bearbeiten"}),
         strings({"&Datei", "D&rucken", "&Beenden", "B&earbeiten"})},
        {"keys in the captions stay and are avoided", strings({"Neu", "&Öffnen", "Na&me", "Nummer"}),
         strings({"&Neu", "&Öffnen", "Na&me", "N&ummer"})},
        {"a plain ampersand is no key and no letter", strings({"Tom && Jerry", "&&Tim"}),
         strings({"&Tom && Jerry", "&&T&im"})},
        {"digits count, brackets do not", strings({"[01]  Gruß", "[02]  Dank", "[10]  Ende"}),
         strings({"[&01]  Gruß", "[0&2]  Dank", "[&10]  Ende"})},
        {"a repeated key of this menu's own entry moves", strings({"&Kopieren", "&Kunden"}),
         strings({"&Kopieren", "K&unden"})},
        {"hidden entries choose after the visible ones", strings({"~Suchen", "Sortieren"}),
         strings({"S&uchen", "&Sortieren"})},
        {"separators and the shortcut column are left out", strings({"Kopieren\tStrg+C", "-", "Kunde"}),
         strings({"&Kopieren\tStrg+C", "-", "K&unde"})},
        {"no free character, no key", strings({"Ab", "ba", "AB"}), strings({"&Ab", "&ba", "AB"})},
        {"letter case and umlauts", strings({"Ändern", "änderung"}), strings({"&Ändern", "ä&nderung"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu menu;
        fill(menu, c.captions);
        // Running twice checks that a second pass recognises the keys it set and leaves every
        // caption unchanged.
        assignAccessKeys(&menu);
        EXPECT_EQ(captionsOf(menu), c.expected);
        assignAccessKeys(&menu);
        EXPECT_EQ(captionsOf(menu), c.expected) << "a second run changes nothing";
    }
}

TEST(AccessKeys, anEntryOfSeveralMenusTakesAKeyThatIsFreeInEachAndKeepsIt)
{
    QMenu file;
    QMenu popup;
    // One stack action added to both menus, so a key chosen for it must suit both.
    QAction shared(u"Export"_s);
    file.addAction(&shared);
    fill(popup, strings({"Ende"}));
    popup.addAction(&shared);
    // Gives the popup's own entry the key E before any assignment runs.
    popup.actions().first()->setText(u"&Ende"_s);

    // Only file is processed, yet the shared entry avoids E because popup, which also holds it,
    // already uses E.
    assignAccessKeys(&file);
    EXPECT_EQ(shared.text(), u"E&xport"_s) << "'e' is taken in the other menu";
    assignAccessKeys(&popup);
    EXPECT_EQ(captionsOf(popup), strings({"&Ende", "E&xport"}));

    // A key that several menus show wins over one that only this menu has.
    QMenu edit;
    fill(edit, strings({"&Speichern"}));
    QAction send(u"&Senden"_s);
    edit.addAction(&send);
    file.addAction(&send);
    // Speichern had S, but Senden, shown in both edit and file, keeps S and Speichern moves on to
    // p.
    assignAccessKeys(&edit);
    EXPECT_EQ(captionsOf(edit), strings({"S&peichern", "&Senden"}));
}

TEST(AccessKeys, submenusGetKeysOfTheirOwn)
{
    QMenu menu;
    fill(menu, strings({"Datei"}));
    // The submenu's Datei does not clash with the parent's Datei, since each menu gets keys of its
    // own.
    QMenu* recent = menu.addMenu(u"Zuletzt"_s);
    fill(*recent, strings({"Datei", "Dokument"}));
    assignAccessKeys(&menu);
    EXPECT_EQ(captionsOf(menu), strings({"&Datei", "&Zuletzt"}));
    EXPECT_EQ(captionsOf(*recent), strings({"&Datei", "D&okument"}));
}

TEST(AccessKeys, withoutAccessKeyShowsTheCaptionAsTheMenuDoes)
{
    const struct
    {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"&Datei", "Datei"},
        {"B&earbeiten", "Bearbeiten"},
        {"Tom && Jerry", "Tom & Jerry"},
        {"[&01]  A && B", "[01]  A & B"},
        {"Ende&", "Ende&"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutAccessKey(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown)) << c.caption;
}

namespace {

// A started window whose generated menus hold entries: saved lists, text
// blocks and history entries, stored as an earlier run left them.
struct FilledWindow : MainWindowFixture
{
    // The Database lives only in the inner block, so the data is written before start() and the
    // window reads it as stored.
    FilledWindow()
    {
        // History recording is switched on in the settings before the window starts.
        EXPECT_TRUE(settings.setValue(SettingsKeys::kHistoryOK, true));
        {
            Database database(paths, log.sink(), prompts);
            EXPECT_TRUE(database.initialize(QString())) << database.lastError().toStdString();
            EXPECT_TRUE(database.open());
            TextBlockStore blocks(database.connection());
            // Names with an ampersand put literal ampersands into generated captions, which must
            // not be read as keys.
            for (const QString& name : {u"Gruß"_s, u"Termin & Ort"_s, u"Absage"_s})
                EXPECT_TRUE(blocks.insert(name, u"Text "_s + name));
            DistributionLists lists(database, {});
            for (const QString& name : {u"Kunden"_s, u"Kollegen"_s}) {
                auto member = std::make_shared<ContactEntry>();
                member->setFileAs(name);
                member->setMobile(u"0171 1"_s);
                // Each list gets one member with a mobile number; the test expects creation to
                // report Created.
                EXPECT_EQ(lists.create(name, {member}).status, NewListResult::Created);
            }
        }
        start();
        // History entries are added after start, through the started window's history controller.
        for (const auto& [name, number] :
             {std::pair {u"Muster, Max"_s, u"0171 1"_s}, std::pair {u"Meier & Sohn"_s, u"0172 2"_s}})
            window().history()->history().add(name, number);
    }
};

} // namespace

TEST(AccessKeys, everyMenuOfTheWindowHasOneKeyPerEntryAndNoKeyTwice)
{
    setUpApplication(*qobject_cast<QApplication*>(QCoreApplication::instance())); // the edit's entries in German
    FilledWindow f;
    MainWindow& form = f.window();
    MainCommands& c = *form.commands();

    // The message's menu as the edit opens it.
    LimitedTextEdit* sms = form.findChild<LimitedTextEdit*>(u"messageEdit"_s);
    ASSERT_NE(sms, nullptr);
    // A keyboard-reason context menu event sent to the viewport makes the edit build its popup,
    // found next by object name.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), sms->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(sms->viewport(), &request);
    QMenu* messagePopup = sms->findChild<QMenu*>(u"messagePopup"_s);
    ASSERT_NE(messagePopup, nullptr);

    std::vector<std::pair<QString, QMenu*>> menus;
    // Menu bar menus are labelled by their caption without the key marker, generated menus by
    // their object name.
    for (QAction* top : form.menuBar()->actions())
        menus.emplace_back(withoutAccessKey(top->text()), top->menu());
    // Menu::Count bounds the enum, so the loop visits each menu MainCommands offers.
    for (int i = 0; i < static_cast<int>(Menu::Count); ++i) {
        QMenu* menu = c.menu(static_cast<Menu>(i));
        menus.emplace_back(menu->objectName(), menu);
    }
    menus.emplace_back(u"historyPopup"_s, form.history()->popupMenu());
    menus.emplace_back(u"messagePopup"_s, messagePopup);
    menus.emplace_back(u"trayMenu"_s, form.tray()->menu());

    // Nothing left out: every menu the window has is in the table (Qt's
    // own, such as the menu bar's overflow menu, have neither name nor title).
    for (QMenu* menu : form.findChildren<QMenu*>()) {
        if (menu->objectName().isEmpty() && menu->title().isEmpty())
            continue;
        EXPECT_TRUE(std::any_of(menus.begin(), menus.end(), [menu](const auto& entry) { return entry.second == menu; }))
            << menu->objectName().toStdString() << " " << menu->title().toStdString();
    }

    for (const auto& [name, menu] : menus) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(menu, nullptr);
        // Separators are excluded; each remaining entry needs a key, and count_if must find that
        // key exactly once within the same menu.
        const QList<std::pair<QAction*, QKeySequence>> keys = keysOf(*menu);
        EXPECT_FALSE(keys.isEmpty()) << "a filled menu shows its keys";
        for (const auto& [action, key] : keys) {
            SCOPED_TRACE(action->text().toStdString());
            EXPECT_FALSE(key.isEmpty()) << "an entry without a key";
            EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                                    [&key](const auto& other) { return other.second == key; }),
                      1)
                << "a key given twice";
        }
    }
    // Closes the popup opened by the event above.
    messagePopup->close();
}

TEST(AccessKeys, aMenuOpensWithAltAndItsEntryWithItsKey)
{
    FilledWindow f;
    MainWindow& form = f.window();
    int asked = 0;
    // The runner counts calls and rejects, so triggering the send-time command opens no real
    // dialog.
    form.compose()->setSendTimeRunner([&asked](SendTimeDialog&) {
        ++asked;
        return int(QDialog::Rejected);
    });
    // Key clicks go to the active window; the wait ensures the form is active before Alt+B is
    // sent.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QMenu* edit = nullptr;
    for (QAction* top : form.menuBar()->actions()) {
        if (withoutAccessKey(top->text()) == u"Bearbeiten")
            edit = top->menu();
    }
    ASSERT_NE(edit, nullptr);
    // Alt+B opens Bearbeiten, whose access key the last test of the next file expects to be B.
    QTest::keyClick(&form, Qt::Key_B, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }));

    // The key is read from the action's caption as assigned, rather than hard-coded.
    const QKeySequence key = QKeySequence::mnemonic(form.commands()->action(Command::SetSendTime)->text());
    ASSERT_FALSE(key.isEmpty());
    // key[0].key() drops the Alt modifier: inside the open menu the bare character triggers the
    // entry, which also closes the menu.
    QTest::keyClick(edit, key[0].key());
    EXPECT_TRUE(QTest::qWaitFor([&asked] { return asked == 1; })) << key.toString().toStdString();
    EXPECT_FALSE(edit->isVisible());
}
