/*
 * Tests the text block feature of the main window. Each fixture seeds a fresh database with
 * name/text pairs before `start()`. The tests then drive the insert and delete menus, the save
 * action and the controller directly. They check the menu captions, the message caption, whether
 * save is enabled and the rows read back through a second connection. Menu entries are addressed
 * by 1-based position, matching the bracketed numbers in their captions, and `ids` keeps the
 * store's ids in insert order so tests can compare them with the controller's current block.
 */
#include "lists/TextBlocks.h"

#include "common/ChildLookup.h"
#include "common/QtPrinters.h"
#include "database/Database.h"
#include "database/TextBlockStore.h"
#include "lists/widgets/TextBlockDialog.h"
#include "messaging/widgets/LimitedTextEdit.h"
#include "shell/AccessKeys.h"
#include "shell/ComposeController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"
#include "shell/SendJobController.h"
#include "shell/TextBlocksController.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

namespace {

// The main window started on a database that already holds the given
// blocks, with the text block menus and the message at hand.
struct TextBlocksFixture : MainWindowFixture
{
    // Seeding runs before `start()` so the window reads these blocks at startup. A failed insert
    // still appends 0 to `ids`, which keeps one entry per block so indexes line up with menu
    // positions.
    explicit TextBlocksFixture(const QList<QPair<QString, QString>>& blocks = {})
    {
        // This connection lives only for the constructor's scope and serves solely to fill the
        // table before the window opens its own.
        Database database(paths, log.sink(), prompts);
        EXPECT_TRUE(database.initialize(QString())) << database.lastError().toStdString();
        EXPECT_TRUE(database.open());
        TextBlockStore textBlocks(database.connection());
        for (const auto& [name, text] : blocks) {
            const std::optional<qint32> id = textBlocks.insert(name, text);
            EXPECT_TRUE(id) << textBlocks.lastError().toStdString();
            ids << id.value_or(0);
        }
        start();
    }

    TextBlocksController& controller() { return *window().textBlocks(); }
    QMenu* menu(Menu which) { return window().commands()->menu(which); }
    QAction* action(Command command) { return window().commands()->action(command); }
    LimitedTextEdit* sms() { return child<LimitedTextEdit>(window(), u"messageEdit"_s); }
    QString smsCaption() { return child<QGroupBox>(window(), u"messageGroup"_s)->title(); }
    bool saveEnabled() { return action(Command::SaveTextBlock)->isEnabled(); }

    // Captions are compared without their access-key marker, so expectations read exactly as the
    // user sees the text.
    QStringList captions(Menu which)
    {
        QStringList texts;
        for (QAction* entry : menu(which)->actions())
            texts << withoutAccessKey(entry->text());
        return texts;
    }
    // The entry of a menu at a position counted from 1, as numbered.
    void click(Menu which, int position) { menu(which)->actions().at(position - 1)->trigger(); }

    // Reads the table through a fresh connection with no log sink, so assertions see what was
    // stored rather than what the menus show. Each row becomes "name|text" in the order `list()`
    // returns, and a failed list yields an empty list.
    QStringList rows()
    {
        Database database(paths, {}, prompts);
        EXPECT_TRUE(database.initialize(QString()) && database.open());
        QStringList texts;
        for (const TextBlockRecord& block :
             TextBlockStore(database.connection()).list().value_or(QList<TextBlockRecord>()))
            texts << block.name + u'|' + block.text;
        return texts;
    }

    QList<qint32> ids;
};

// Names are zero-padded to three digits and block i's text is i copies of 'x'. For example, block
// 7 is "Block 007" with 7 characters, so each caption's character count can be checked against its
// position.
QList<QPair<QString, QString>> numberedBlocks(int count)
{
    QList<QPair<QString, QString>> blocks;
    for (int i = 1; i <= count; ++i)
        blocks.append({u"Block %1"_s.arg(i, 3, 10, QLatin1Char('0')), QString(i, u'x')});
    return blocks;
}

} // namespace

// The cases cover no blocks, where both menus are disabled and empty, and counts of 10 and 100.
// The bracket holds the position padded to at least two digits, from "[01]" up to "[100]", and the
// count comes from `numberedBlocks`.
TEST(TextBlocksWindow, startupReadsTheBlocksIntoBothMenusNumberedFromOne)
{
    const struct
    {
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {0, nullptr, nullptr},
        {10, "[01]  Block 001 (1 Zeichen)", "[10]  Block 010 (10 Zeichen)"},
        {100, "[01]  Block 001 (1 Zeichen)", "[100]  Block 100 (100 Zeichen)"},
    };
    for (const auto& c : cases) {
        // Each case builds its own fixture, hence its own database and window.
        TextBlocksFixture f(numberedBlocks(c.count));
        for (Menu which : {Menu::InsertTextBlock, Menu::DeleteTextBlock}) {
            EXPECT_EQ(f.menu(which)->menuAction()->isEnabled(), c.count > 0) << c.count;
            const QStringList captions = f.captions(which);
            // `ASSERT` ends the case before `first()`/`last()` could run on a list of the wrong
            // size.
            ASSERT_EQ(captions.size(), c.count);
            if (c.count > 0) {
                EXPECT_EQ(captions.first(), QString::fromUtf8(c.first));
                EXPECT_EQ(captions.last(), QString::fromUtf8(c.last));
            }
        }
    }
}

// '&' shows literally in the menu entry but appears doubled in the group box caption. The text
// counts 5 characters, not its 7 UTF-8 bytes, since ü and ß each take two bytes.
TEST(TextBlocksWindow, namesAreShownAsTheyAre)
{
    TextBlocksFixture f({{u"Tom & \"Jerry\" 🎉"_s, u"Grüße"_s}});
    QAction* entry = f.menu(Menu::InsertTextBlock)->actions().first();
    EXPECT_EQ(withoutAccessKey(entry->text()), u"[01]  Tom & \"Jerry\" 🎉 (5 Zeichen)"_s)
        << "'&' shows as itself, not as a shortcut";
    entry->trigger();
    EXPECT_EQ(f.smsCaption(), u" Textbaustein [Tom && \"Jerry\" 🎉] "_s);
}

// Typing alone leaves save disabled. Inserting the second block replaces the text, names it in the
// caption and makes `ids[1]` current. Once a send time is set, the caption carries both the block
// name and the send time.
TEST(TextBlocksWindow, insertReplacesTheTextAndNamesTheBlockAndTheSendTime)
{
    TextBlocksFixture f({{u"Absage"_s, u"Leider nein"_s}, {u"Gruß"_s, u"Viele Grüße, Anna"_s}});
    QTest::keyClicks(f.sms(), u"alter Text"_s);
    EXPECT_FALSE(f.saveEnabled());

    f.click(Menu::InsertTextBlock, 2);
    EXPECT_EQ(f.sms()->text(), u"Viele Grüße, Anna"_s);
    EXPECT_EQ(f.smsCaption(), u" Textbaustein [Gruß] "_s);
    EXPECT_TRUE(f.saveEnabled());
    EXPECT_EQ(f.controller().blocks().currentId(), f.ids.at(1));

    // The runner takes the place of the modal dialog: it sets the date field and reports Accepted
    // without showing anything.
    f.window().compose()->setSendTimeRunner([](SendTimeDialog& dialog) {
        child<QDateEdit>(dialog, u"dateEdit"_s)->setDate(QDate(2024, 3, 8));
        return int(QDialog::Accepted);
    });
    f.action(Command::SetSendTime)->trigger();
    f.click(Menu::InsertTextBlock, 1);
    EXPECT_EQ(f.sms()->text(), u"Leider nein"_s);
    EXPECT_EQ(f.smsCaption(), u" Textbaustein [Absage]  [Versand: 08.03.2024 12:00] "_s);
    EXPECT_EQ(f.controller().blocks().currentId(), f.ids.at(0));

    QTest::keyClicks(f.sms(), u"!"_s);
    // "Leider nein!" is 11 + 1 = 12 characters, and the counter replaces the block name while the
    // send time stays.
    EXPECT_EQ(f.smsCaption(), u"Nachricht  12 / 918  [Versand: 08.03.2024 12:00]"_s)
        << "the next edit writes the counter again";
}

// Clearing the message resets the current id to 0 and disables save. A direct `saveCurrentBlock()`
// in that state must leave the stored row unchanged, and only a new insert enables save again.
TEST(TextBlocksWindow, emptyingTheTextForgetsTheBlockUntilOneIsInsertedAgain)
{
    TextBlocksFixture f({{u"Gruß"_s, u"Hallo"_s}});
    f.click(Menu::InsertTextBlock, 1);
    ASSERT_TRUE(f.saveEnabled());

    f.action(Command::ClearMessage)->trigger();
    EXPECT_FALSE(f.saveEnabled());
    EXPECT_EQ(f.controller().blocks().currentId(), 0);
    QTest::keyClicks(f.sms(), u"neuer Text"_s);
    EXPECT_FALSE(f.saveEnabled()) << "typing does not bring the block back";
    f.controller().saveCurrentBlock();
    EXPECT_EQ(f.rows(), QStringList {u"Gruß|Hallo"_s});

    f.click(Menu::InsertTextBlock, 1);
    EXPECT_TRUE(f.saveEnabled());
}

// Save writes the edited text into the current block's row with neither a question nor an error
// prompt. The delete menu's count follows the new text, "Hallo Anna" being 10 characters.
TEST(TextBlocksWindow, saveOverwritesTheInsertedBlockWithoutAsking)
{
    TextBlocksFixture f({{u"Absage"_s, u"Leider nein"_s}, {u"Gruß"_s, u"Hallo"_s}});
    f.click(Menu::InsertTextBlock, 2);
    QTest::keyClicks(f.sms(), u" Anna"_s);
    f.action(Command::SaveTextBlock)->trigger();

    EXPECT_EQ(f.rows(), (QStringList {u"Absage|Leider nein"_s, u"Gruß|Hallo Anna"_s}));
    EXPECT_EQ(f.captions(Menu::DeleteTextBlock).last(), u"[02]  Gruß (10 Zeichen)"_s) << "the count follows";
    EXPECT_TRUE(f.prompts.questions.isEmpty());
    EXPECT_TRUE(f.prompts.errors.isEmpty());
}

TEST(TextBlocksWindow, deleteAsksAndOverwritingTheDeletedBlockChangesNothing)
{
    TextBlocksFixture f({{u"Absage"_s, u"Leider nein"_s}, {u"Gruß"_s, u"Hallo"_s}});
    f.click(Menu::InsertTextBlock, 2);

    // `confirmAnswer` is the stubbed reply to the confirmation question, so false acts as Cancel.
    f.prompts.confirmAnswer = false;
    f.click(Menu::DeleteTextBlock, 2);
    EXPECT_EQ(f.prompts.questions, QStringList {u"Wollen Sie diesen Textbaustein wirklich löschen ?"_s});
    EXPECT_EQ(f.rows().size(), 2) << "Cancel deletes nothing";

    f.prompts.confirmAnswer = true;
    f.click(Menu::DeleteTextBlock, 2);
    EXPECT_EQ(f.rows(), QStringList {u"Absage|Leider nein"_s});
    EXPECT_EQ(f.captions(Menu::InsertTextBlock), QStringList {u"[01]  Absage (11 Zeichen)"_s});
    // After a local delete the controller still holds the deleted id, so save stays enabled.
    // Saving then stores nothing and raises no error prompt.
    EXPECT_EQ(f.controller().blocks().currentId(), f.ids.at(1)) << "the deleted block stays the current one";

    QTest::keyClicks(f.sms(), u" anders"_s);
    ASSERT_TRUE(f.saveEnabled());
    f.action(Command::SaveTextBlock)->trigger();
    EXPECT_EQ(f.rows(), QStringList {u"Absage|Leider nein"_s});
    EXPECT_TRUE(f.prompts.errors.isEmpty()) << f.prompts.errors.join(u'\n').toStdString();

    f.prompts.confirmAnswer = true;
    // Once the last block is deleted, both menus' actions are disabled.
    f.click(Menu::DeleteTextBlock, 1);
    EXPECT_FALSE(f.menu(Menu::InsertTextBlock)->menuAction()->isEnabled()) << "no blocks left";
    EXPECT_FALSE(f.menu(Menu::DeleteTextBlock)->menuAction()->isEnabled());
}

// The block is removed through a separate connection, as another workstation would do it, while
// the window's menus still list it. The save must report the deletion, store nothing, reread the
// insert menu without the block and keep the typed message.
TEST(TextBlocksWindow, savingABlockDeletedAtAnotherWorkstationSaysSoAndTheMenusLoseIt)
{
    TextBlocksFixture f({{u"Absage"_s, u"Leider nein"_s}, {u"Gruß"_s, u"Hallo"_s}});
    f.click(Menu::InsertTextBlock, 2);
    {
        // The inner scope ends the second connection before the save is attempted.
        Database other(f.paths, {}, f.prompts);
        ASSERT_TRUE(other.initialize(QString()) && other.open());
        ASSERT_TRUE(TextBlockStore(other.connection()).remove(f.ids.at(1)));
    }
    QTest::keyClicks(f.sms(), u" anders"_s);
    f.action(Command::SaveTextBlock)->trigger();
    EXPECT_EQ(f.prompts.errors,
              QStringList {u"Der Textbaustein wurde inzwischen an einem anderen Arbeitsplatz gelöscht."_s});
    EXPECT_EQ(f.rows(), QStringList {u"Absage|Leider nein"_s}) << "nothing stored";
    EXPECT_EQ(f.captions(Menu::InsertTextBlock), QStringList {u"[01]  Absage (11 Zeichen)"_s});
    EXPECT_EQ(f.sms()->toPlainText(), u"Hallo anders"_s) << "the message stays as typed";
}

// The dialog runner replaces the modal run: it fills name and text, calls `store()` and returns
// the dialog's result. Each of the three commands must add exactly one entry. Names grow "A",
// "Ax", "Axx" so the newest is distinct and expected last, with "Text" counted as 4 characters.
TEST(TextBlocksWindow, everyNewTextBlockCommandOpensTheDialogAndTheMenusFollow)
{
    TextBlocksFixture f;
    QString nextName = u"A"_s;
    f.controller().setDialogRunner([&](TextBlockDialog& dialog) {
        child<QLineEdit>(dialog, u"nameEdit"_s)->setText(nextName);
        child<QPlainTextEdit>(dialog, u"textEdit"_s)->setPlainText(u"Text"_s);
        dialog.store();
        return dialog.result();
    });
    int count = 0;
    for (Command command : {Command::NewTextBlockButton, Command::NewTextBlock, Command::NewTextBlockFromFileMenu}) {
        f.action(command)->trigger();
        ++count;
        EXPECT_EQ(f.captions(Menu::InsertTextBlock).size(), count) << int(command);
        EXPECT_EQ(f.captions(Menu::DeleteTextBlock).last(),
                  u"[%1]  %2 (4 Zeichen)"_s.arg(count, 2, 10, QLatin1Char('0')).arg(nextName));
        nextName += u'x';
    }
    EXPECT_TRUE(f.menu(Menu::InsertTextBlock)->menuAction()->isEnabled());
}

// `runningChanged` is emitted directly to act as a running send job. The insert menu must stay
// locked across `reload()`, a direct `insertBlock` must leave the typed message untouched, and the
// menu is enabled again when the signal reports false.
TEST(TextBlocksWindow, noBlockIsInsertedWhileASendJobRuns)
{
    TextBlocksFixture f({{u"Gruß"_s, u"Hallo"_s}});
    QTest::keyClicks(f.sms(), u"Nachricht"_s);
    emit f.window().sendJob()->runningChanged(true);
    f.controller().blocks().reload();
    EXPECT_FALSE(f.menu(Menu::InsertTextBlock)->menuAction()->isEnabled()) << "stays locked when read anew";
    f.controller().insertBlock(f.ids.at(0));
    EXPECT_EQ(f.sms()->text(), u"Nachricht"_s);

    emit f.window().sendJob()->runningChanged(false);
    EXPECT_TRUE(f.menu(Menu::InsertTextBlock)->menuAction()->isEnabled());
}
