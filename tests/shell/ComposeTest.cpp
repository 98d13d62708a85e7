/*
 * Drives the main window's compose area through a fixture that starts the window lazily, and
 * checks what the user sees: caption counters, length limits, switching between SMS and fax, which
 * send and edit commands are enabled, the send-time dialog, fax attachments, the lock while a job
 * runs and the message's context menu. Settings written before the first call that reaches the
 * window take effect at start, and later changes need applyStoredSettings. The dialog and the file
 * picker are replaced through the controller's runner and chooser hooks. Context menus are opened
 * by sending the events a user's right click would produce.
 */
#include "common/ChildLookup.h"
#include "common/QtPrinters.h"
#include "contacts/RecipientListModel.h"
#include "messaging/PdfAttachment.h"
#include "messaging/widgets/LimitedTextEdit.h"
#include "messaging/widgets/SendTimeDialog.h"
#include "settings/SettingsKeys.h"
#include "shell/AccessKeys.h"
#include "shell/ApplicationSetup.h"
#include "shell/ComposeController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

namespace {

// The started main window with its compose controls at hand.
struct ComposeFixture : MainWindowFixture
{
    // Starts the window once, on first use, so a test can write settings before any accessor runs;
    // every accessor below goes through here and so starts the window too.
    MainWindow& window()
    {
        if (!m_started) {
            start();
            m_started = true;
        }
        return MainWindowFixture::window();
    }
    ComposeController& compose() { return *window().compose(); }
    QAction* action(Command command) { return window().commands()->action(command); }
    // Widgets are found by object name, so these names must match the ones the window gives its
    // widgets.
    LimitedTextEdit* sms() { return child<LimitedTextEdit>(window(), u"messageEdit"_s); }
    LimitedTextEdit* faxBody() { return child<LimitedTextEdit>(window(), u"faxBodyEdit"_s); }
    QLineEdit* faxSubject() { return child<QLineEdit>(window(), u"faxSubjectEdit"_s); }
    QListWidget* attachments() { return child<QListWidget>(window(), u"faxAttachmentList"_s); }
    QPushButton* sendButton() { return child<QPushButton>(window(), u"sendButton"_s); }
    // The group box title holds the character counter, so tests read captions through this.
    QString title(const char* group) { return child<QGroupBox>(window(), QLatin1String(group))->title(); }
    // The send-time panel's text in the status bar; the send-time test expects it to be empty when
    // no time is set.
    QString panel1() { return window().statusPanels().panel(StatusPanelId::SendTime).text; }
    // Adds one typed number as a recipient, which the send commands need besides content.
    void addRecipient() { window().recipientList().addTypedNumber(u"Test"_s, u"0171 1234567"_s); }

    // The message's context menu, opened on the edit as a right click there
    // opens it.
    QMenu* openMessageMenu(QPoint at = {10, 10})
    {
        QWidget* viewport = sms()->viewport();
        // The event carries both the position on the viewport and its global position, as a real
        // right click does.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &request);
        // One closed before may still wait for its deletion.
        for (QMenu* menu : sms()->findChildren<QMenu*>(u"messagePopup"_s)) {
            // Only the visible menu is the one just opened.
            if (menu->isVisible())
                return menu;
        }
        // Records a non-fatal failure, so a caller that uses the menu checks the result first, as
        // the menu-entries test does.
        ADD_FAILURE() << "no message menu";
        return nullptr;
    }

    // Writes the file into the fixture's directory and returns its path; the default bytes are a
    // PDF header, and callers pass other bytes when the content matters.
    QString pdf(const QString& name, const QByteArray& bytes = "%PDF-1.4")
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

private:
    // Guards the single start in window().
    bool m_started = false;
};

} // namespace

// Before any edit the caption comes from the applied settings, with one space and a trailing
// blank; after each edit the change handler writes a form with two spaces and, past 160
// characters, the number of SMS parts.
TEST(Compose, captionsFollowTheTextWithTheDefaultMaximum)
{
    ComposeFixture f;
    EXPECT_EQ(f.title("messageGroup"), u"Nachricht 0 / 918 "_s) << "the form of the applied settings";
    const struct
    {
        QString text;
        const char* caption;
    } cases[] = {
        {QString(160, u'x'), "Nachricht  160 / 918"},          {QString(161, u'x'), "Nachricht  161 / 918  (2 SMS)"},
        {QString(766, u'x'), "Nachricht  766 / 918  (6 SMS)"}, {u"a\nb"_s, "Nachricht  4 / 918"},
        {u"Здравствуйте 👋"_s, "Nachricht  15 / 918"},
    };
    // Counts are in UTF-16 units, with a line break counted twice: a, break, b is three characters
    // but shows 4, and twelve Cyrillic letters, a blank and a two-unit emoji show 15.
    for (const auto& c : cases) {
        f.sms()->setPlainText(c.text);
        EXPECT_EQ(f.title("messageGroup"), QString::fromUtf8(c.caption));
        // The draft keeps the exact text, whatever the caption counts.
        EXPECT_EQ(f.compose().draft().smsText, c.text) << "kept as typed";
    }
    // Two words, a break and five letters make 15 characters and show 16; the fax caption has no
    // part count and a maximum of 2000.
    f.faxBody()->setPlainText(u"Guten Tag\nanbei"_s);
    EXPECT_EQ(f.title("faxBodyGroup"), u"Nachricht 16 / 2000"_s);
}

// A stored length of 0 falls back to the default 918 and keeps all 200 characters; a stored 160
// becomes the maximum and cuts the 200 down to 160.
TEST(Compose, storedLengthLimitsAndCutsTheText)
{
    const struct
    {
        qint32 stored;
        int maximum;
        int kept;
    } cases[] = {{0, 918, 200}, {160, 160, 160}};
    for (const auto& c : cases) {
        // A fresh fixture per case, so the stored value is read at start.
        ComposeFixture f;
        ASSERT_TRUE(f.settings.setValue(SettingsKeys::kSMSlength, c.stored));
        f.sms()->setPlainText(QString(200, u'x'));
        // Applied again after the text is set, so the cut of text already present is what is
        // checked.
        f.compose().applyStoredSettings();
        EXPECT_EQ(f.compose().maximumLength(), c.maximum);
        EXPECT_EQ(f.sms()->maximumLength(), c.maximum);
        EXPECT_EQ(f.sms()->text().size(), c.kept) << c.stored;
        // After applying settings the caption is in the one-space form.
        EXPECT_EQ(f.title("messageGroup"), u"Nachricht %1 / %2 "_s.arg(c.kept).arg(c.maximum));
    }
}

TEST(Compose, typedInputStopsAtTheMaximumButTheClipboardIsTakenWhole)
{
    ComposeFixture f;
    ASSERT_TRUE(f.settings.setValue(SettingsKeys::kSMSlength, 160));
    // Starts the window after the limit of 160 is written, so the window is started with it.
    f.window();
    f.sms()->setPlainText(QString(158, u'x'));
    f.sms()->moveCursor(QTextCursor::End);
    // With 158 characters present only y and z fit; the w is dropped.
    QTest::keyClicks(f.sms(), u"yzw"_s);
    EXPECT_EQ(f.sms()->text(), QString(158, u'x') + u"yz"_s);

    QGuiApplication::clipboard()->setText(u"   "_s);
    // Opening the message menu refreshes whether paste is enabled, so it is opened and closed
    // after each clipboard change before the check.
    f.openMessageMenu()->close();
    EXPECT_FALSE(f.action(Command::PasteFromClipboard)->isEnabled()) << "blanks are nothing to insert";
    QGuiApplication::clipboard()->setText(u" Grüße 🌷"_s);
    f.openMessageMenu()->close();
    EXPECT_TRUE(f.action(Command::PasteFromClipboard)->isEnabled());
    // Paste ignores the limit: 160 plus the clipboard's 9 units (blank, five letters, blank,
    // two-unit emoji) gives 169, shown as two SMS.
    f.action(Command::PasteFromClipboard)->trigger();
    EXPECT_EQ(f.sms()->text(), QString(158, u'x') + u"yz Grüße 🌷"_s);
    EXPECT_EQ(f.title("messageGroup"), u"Nachricht  169 / 160  (2 SMS)"_s);
}

TEST(Compose, modeSwitchClearsRecipientsAndSwitchesTheArea)
{
    ComposeFixture f;
    MainWindow& w = f.window();
    MainCommands& c = *w.commands();
    f.sms()->setPlainText(u"Hallo"_s);
    f.addRecipient();
    ASSERT_EQ(w.recipientList().count(), 1);
    // Counts the mode-change signal over both switches below.
    QSignalSpy modes(&f.compose(), &ComposeController::composeModeChanged);

    // The mode button toggles; its text and tooltip name the mode it would switch to next.
    f.action(Command::ComposeModeButton)->trigger();
    EXPECT_EQ(w.composeMode(), ComposeMode::Fax);
    EXPECT_TRUE(w.recipientList().isEmpty());
    EXPECT_EQ(f.action(Command::ComposeModeButton)->text(), u"SMS"_s);
    EXPECT_EQ(f.action(Command::ComposeModeButton)->toolTip(), u"SMS"_s);
    EXPECT_EQ(f.sendButton()->text(), u"FAX Nachricht versenden..."_s);
    EXPECT_EQ(f.title("contactsGroup"), u"FAX-Kontakte"_s);
    EXPECT_TRUE(child<QGroupBox>(w, u"messageGroup"_s)->isHidden());
    EXPECT_FALSE(child<QGroupBox>(w, u"faxBodyGroup"_s)->isHidden());
    EXPECT_FALSE(child<QGroupBox>(w, u"faxSubjectGroup"_s)->isHidden());
    // The attachment list stays hidden until a file is added, while the attach button shows in fax
    // mode.
    EXPECT_TRUE(child<QGroupBox>(w, u"faxAttachmentGroup"_s)->isHidden()) << "no attachment yet";
    EXPECT_FALSE(child<QPushButton>(w, u"attachButton"_s)->isHidden());
    // Saved recipient lists are offered only in SMS mode.
    EXPECT_FALSE(c.menu(Menu::LoadSavedList)->menuAction()->isEnabled());
    EXPECT_FALSE(c.menu(Menu::DeleteSavedList)->menuAction()->isEnabled());

    f.action(Command::ComposeModeButton)->trigger();
    EXPECT_EQ(w.composeMode(), ComposeMode::Sms);
    EXPECT_EQ(f.action(Command::ComposeModeButton)->text(), u"FAX"_s);
    EXPECT_EQ(f.sendButton()->text(), u"SMS Nachricht versenden..."_s);
    EXPECT_EQ(f.title("contactsGroup"), u"SMS-Kontakte"_s);
    EXPECT_FALSE(child<QGroupBox>(w, u"messageGroup"_s)->isHidden());
    EXPECT_TRUE(child<QGroupBox>(w, u"faxBodyGroup"_s)->isHidden());
    EXPECT_TRUE(child<QPushButton>(w, u"attachButton"_s)->isHidden());
    EXPECT_TRUE(c.menu(Menu::LoadSavedList)->menuAction()->isEnabled());
    EXPECT_TRUE(c.menu(Menu::DeleteSavedList)->menuAction()->isEnabled());
    EXPECT_EQ(f.sms()->text(), u"Hallo"_s) << "the text stays across switches";
    EXPECT_EQ(modes.count(), 2);
}

TEST(Compose, faxNeedsBodyOrAttachmentAndFlashNeedsSmsAndTheSwitch)
{
    ComposeFixture f;
    // Flash SMS must be allowed before the window starts for the flash command to be enabled.
    ASSERT_TRUE(f.settings.setValue(SettingsKeys::kFlashSMSOK, true));
    f.window();
    f.sms()->setPlainText(u"Hallo"_s);
    EXPECT_FALSE(f.action(Command::SendMessage)->isEnabled()) << "no recipient";
    f.addRecipient();
    EXPECT_TRUE(f.action(Command::SendMessage)->isEnabled());
    EXPECT_TRUE(f.sendButton()->isEnabled());
    EXPECT_TRUE(f.action(Command::SendFlashMessage)->isEnabled());

    ASSERT_TRUE(f.settings.setValue(SettingsKeys::kFlashSMSOK, false));
    // A later change to the setting takes effect only through applyStoredSettings.
    f.compose().applyStoredSettings();
    EXPECT_FALSE(f.action(Command::SendFlashMessage)->isEnabled());
    ASSERT_TRUE(f.settings.setValue(SettingsKeys::kFlashSMSOK, true));
    f.compose().applyStoredSettings();

    f.action(Command::ComposeModeButton)->trigger();
    // The switch to fax cleared the recipients, so one is added again.
    f.addRecipient();
    f.faxSubject()->setText(u"Angebot"_s);
    // A fax needs a recipient and either an attachment or a body; the subject does not count.
    EXPECT_FALSE(f.action(Command::SendMessage)->isEnabled()) << "a subject alone is no fax";
    ASSERT_TRUE(f.compose().addAttachment(f.pdf(u"a.pdf"_s)));
    EXPECT_TRUE(f.action(Command::SendMessage)->isEnabled());
    EXPECT_TRUE(f.sendButton()->isEnabled());
    EXPECT_FALSE(f.action(Command::SendFlashMessage)->isEnabled()) << "no flash fax";
    EXPECT_FALSE(child<QGroupBox>(f.window(), u"faxAttachmentGroup"_s)->isHidden());

    // Removal acts on the current row; removing the last attachment hides the list again.
    f.attachments()->setCurrentRow(0);
    f.action(Command::RemoveFaxAttachment)->trigger();
    EXPECT_EQ(f.attachments()->count(), 0);
    EXPECT_FALSE(f.action(Command::SendMessage)->isEnabled());
    EXPECT_TRUE(child<QGroupBox>(f.window(), u"faxAttachmentGroup"_s)->isHidden());
    f.faxBody()->setPlainText(u" "_s);
    // A body of blanks enables sending, unlike a clipboard of blanks, which keeps paste disabled.
    EXPECT_TRUE(f.action(Command::SendMessage)->isEnabled()) << "blanks count as content";

    QSignalSpy sent(f.action(Command::SendMessage), &QAction::triggered);
    // The button has no send logic of its own; a click triggers the menu's send command once.
    QTest::mouseClick(f.sendButton(), Qt::LeftButton);
    EXPECT_EQ(sent.count(), 1) << "the button runs the menu's command";
}

TEST(Compose, sendTimeDialogSetsAndCancelClearsTheTime)
{
    ComposeFixture f;
    f.window();
    bool accept = true;
    QString shownAt;
    // Stands in for showing the dialog: records the value it starts with, sets both pickers and
    // returns the result a user would give, chosen by accept.
    f.compose().setSendTimeRunner([&](SendTimeDialog& dialog) {
        shownAt = dialog.value();
        child<QDateEdit>(dialog, u"dateEdit"_s)->setDate(QDate(2030, 1, 31));
        child<QTimeEdit>(dialog, u"timeEdit"_s)->setTime(QTime(8, 0));
        return accept ? QDialog::Accepted : QDialog::Rejected;
    });

    f.action(Command::SendTimeButton)->trigger();
    EXPECT_EQ(shownAt, u"2024-03-07 12:00:00"_s) << "the pickers start at now";
    // The panel shows the time day first in German form, while the draft keeps it year first with
    // seconds.
    EXPECT_EQ(f.panel1(), u"Versand: 31.01.2030 08:00"_s);
    EXPECT_EQ(f.compose().draft().sendDate, u"2030-01-31 08:00:00"_s);
    // Both the menu entry and the toolbar button show that a time is set.
    EXPECT_TRUE(f.action(Command::SetSendTime)->isChecked());
    EXPECT_TRUE(f.action(Command::SendTimeButton)->isChecked());

    f.action(Command::ComposeModeButton)->trigger();
    f.faxBody()->setPlainText(u"x"_s);
    // A send time set while in fax mode turns the panel to the alert tone.
    EXPECT_EQ(f.window().statusPanels().panel(StatusPanelId::SendTime).tone, PanelTone::Alert) << "red for the fax";

    // A rejected dialog clears the time instead of keeping the one set before.
    accept = false;
    f.action(Command::SetSendTime)->trigger();
    EXPECT_EQ(f.panel1(), QString());
    EXPECT_TRUE(f.compose().draft().sendDate.isEmpty());
    EXPECT_FALSE(f.action(Command::SetSendTime)->isChecked());
    EXPECT_FALSE(f.action(Command::SendTimeButton)->isChecked());
}

TEST(Compose, attachmentsKeepOrderAndBadFilesAreHandled)
{
    ComposeFixture f;
    f.window();
    f.action(Command::ComposeModeButton)->trigger();
    // The chooser returns a file whose bytes are no PDF header; it still becomes the first entry,
    // since files keep the order they arrive in.
    f.compose().setFileChooser([&](QWidget*) { return f.pdf(u"eins.pdf"_s, "\xfb\xff\xbf"); });
    child<QPushButton>(f.window(), u"attachButton"_s)->click();
    ASSERT_TRUE(f.compose().addAttachment(f.pdf(u"zwei.pdf"_s)));
    // A missing file is still added and returns true, with empty data and an error in the log.
    ASSERT_TRUE(f.compose().addAttachment(f.dir.filePath(u"fehlt.pdf"_s)));

    QList<FaxPart> parts = f.compose().draft().attachments;
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].pdfName, u"eins.pdf"_s);
    EXPECT_EQ(parts[0].pdfData, u"+/+/"_s);
    EXPECT_EQ(parts[2].pdfName, u"fehlt.pdf"_s);
    EXPECT_TRUE(parts[2].pdfData.isEmpty()) << "an unreadable file comes without data";
    EXPECT_TRUE(f.logText().contains(u"Fehler:["_s)) << f.logText().toStdString();
    EXPECT_EQ(f.attachments()->item(2)->text(), u"fehlt.pdf"_s);

    const QString large = f.dir.filePath(u"gross.pdf"_s);
    QFile file(large);
    // A file exactly at the total byte limit is refused with an error prompt naming the file, and
    // the list stays at three.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(PdfAttachment::kMaximumTotalBytes));
    file.close();
    EXPECT_FALSE(f.compose().addAttachment(large));
    ASSERT_EQ(f.prompts.errors.size(), 1);
    EXPECT_TRUE(f.prompts.errors[0].startsWith(u"Die Datei „gross.pdf“"_s)) << f.prompts.errors[0].toStdString();
    EXPECT_EQ(f.attachments()->count(), 3) << "nothing added";

    // "Anlage entfernen" offers itself for a selection and removes one item.
    QAction* remove = f.action(Command::RemoveFaxAttachment);
    f.attachments()->clearSelection();
    // Emitting the signal opens the attachments menu as a right click would; without a selection
    // the remove entry is hidden.
    emit f.attachments()->customContextMenuRequested({});
    EXPECT_FALSE(remove->isVisible());
    // Hidden after each check, so the next request starts with the menu closed.
    f.window().commands()->menu(Menu::FaxAttachments)->hide();
    f.attachments()->setCurrentRow(1);
    emit f.attachments()->customContextMenuRequested({});
    EXPECT_TRUE(remove->isVisible());
    f.window().commands()->menu(Menu::FaxAttachments)->hide();
    // Removes the current row, the second file, leaving the first and third in their order.
    remove->trigger();
    parts = f.compose().draft().attachments;
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].pdfName, u"eins.pdf"_s);
    EXPECT_EQ(parts[1].pdfName, u"fehlt.pdf"_s);
}

TEST(Compose, runningJobLocksTheMessageAndClearTextsEmptiesIt)
{
    ComposeFixture f;
    f.window();
    f.sms()->setPlainText(u"Hallo"_s);
    f.faxSubject()->setText(u"Betreff"_s);
    f.faxBody()->setPlainText(u"Text"_s);
    f.addRecipient();
    ASSERT_TRUE(f.action(Command::SendMessage)->isEnabled());

    // The send job locks the commands that change the message; the compose
    // area its fields and the send commands, and its slots do nothing.
    f.compose().setJobRunning(true);
    for (QWidget* widget : {static_cast<QWidget*>(f.sms()), static_cast<QWidget*>(f.faxBody()),
                            static_cast<QWidget*>(f.faxSubject()), static_cast<QWidget*>(f.sendButton())})
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    for (Command command : {Command::SendMessage, Command::SendFlashMessage, Command::ClearMessage})
        EXPECT_FALSE(f.action(command)->isEnabled()) << f.action(command)->objectName().toStdString();
    // A direct call is ignored while a job runs, not only the disabled commands.
    f.compose().switchComposeMode();
    EXPECT_EQ(f.window().composeMode(), ComposeMode::Sms) << "no switch while sending";
    int dialogs = 0;
    f.compose().setSendTimeRunner([&](SendTimeDialog&) { return ++dialogs, int(QDialog::Accepted); });
    // Emitted as the status bar panel would; the runner counts calls, so a shown dialog would be
    // seen.
    emit f.window().sendTimeRequested(); // the status bar's send-time panel
    EXPECT_EQ(dialogs, 0);

    // Unlocking derives the states from the current content: the text and recipient are still
    // there, so send is enabled again.
    f.compose().setJobRunning(false);
    EXPECT_TRUE(f.sms()->isEnabled());
    EXPECT_TRUE(f.action(Command::ComposeModeButton)->isEnabled());
    EXPECT_TRUE(f.action(Command::ClearMessage)->isEnabled());
    EXPECT_TRUE(f.action(Command::SendMessage)->isEnabled());

    // Clearing goes through the edits' change handlers, so captions and command states update;
    // with no text left, send and clear are disabled although the recipient remains.
    f.compose().clearTexts();
    const MessageDraft draft = f.compose().draft();
    EXPECT_TRUE(draft.smsText.isEmpty() && draft.faxBody.isEmpty() && draft.faxSubject.isEmpty());
    EXPECT_EQ(f.title("messageGroup"), u"Nachricht  0 / 918"_s) << "the change handler ran";
    EXPECT_EQ(f.title("faxBodyGroup"), u"Nachricht 0 / 2000"_s);
    EXPECT_FALSE(f.action(Command::ClearMessage)->isEnabled());
    EXPECT_FALSE(f.action(Command::SendMessage)->isEnabled());
}

TEST(Compose, messageMenuOffersTheEditsOwnEntriesThenTheProgramsAndPlaceholders)
{
    // Loads Qt's translations, so the edit's own entries come in German.
    setUpApplication(*qobject_cast<QApplication*>(QCoreApplication::instance())); // Qt's texts in German
    ComposeFixture f;
    MainCommands& c = *f.window().commands();
    f.sms()->setPlainText(u"Hallo Welt"_s);
    QTextCursor cursor = f.sms()->textCursor();
    // Puts the cursor after the first word and its blank, so the placeholder lands between the
    // words.
    cursor.setPosition(6);
    f.sms()->setTextCursor(cursor);

    QMenu* menu = f.openMessageMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    QStringList standard;
    qsizetype own = 0;
    // Walks the menu until the first entry that belongs to the program's Message menu; all entries
    // before it are the edit's own.
    for (; own < actions.size() && !c.menu(Menu::Message)->actions().contains(actions.at(own)); ++own) {
        const QAction* action = actions.at(own);
        // Access keys and the shortcut part after the tab are stripped, so only the visible words
        // are compared; separators become a dash.
        standard << (action->isSeparator() ? u"—"_s : withoutAccessKey(action->text()).section(u'\t', 0, 0));
    }
    EXPECT_EQ(standard, (QStringList {u"Rückgängig"_s, u"Wiederherstellen"_s, u"—"_s, u"Ausschneiden"_s, u"Kopieren"_s,
                                      u"Einfügen"_s, u"Löschen"_s, u"—"_s, u"Alles auswählen"_s, u"—"_s}))
        << "the edit's entries in German, then a separator";
    EXPECT_EQ(actions.mid(own), c.menu(Menu::Message)->actions()) << "then the program's, the same entries";

    // By the keyboard: the submenu's access key, then the entry's.
    QMenu* placeholders = c.menu(Menu::InsertPlaceholder);
    EXPECT_TRUE(actions.contains(placeholders->menuAction()));
    // The first mnemonic key of the submenu title opens it, and the wait lets the submenu appear
    // before the next key.
    QTest::keyClick(menu, QKeySequence::mnemonic(placeholders->title())[0].key());
    ASSERT_TRUE(QTest::qWaitFor([placeholders] { return placeholders->isVisible(); }));
    QTest::keyClick(placeholders, QKeySequence::mnemonic(f.action(Command::InsertFirstName)->text())[0].key());
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.sms()->text() == u"Hallo [VORNAME]Welt"_s; }))
        << f.sms()->text().toStdString();
    // Choosing the entry closes the whole menu chain.
    EXPECT_FALSE(menu->isVisible());
}

TEST(Compose, placeholdersGoInWholeOrNotAtAllAndNotDuringAJob)
{
    ComposeFixture f;
    // A limit of 160 makes the room left easy to control.
    ASSERT_TRUE(f.settings.setValue(SettingsKeys::kSMSlength, 160));
    f.window();
    const struct
    {
        Command command;
        const char* placeholder;
    } entries[] = {
        {Command::InsertFirstName, "[VORNAME]"},
        {Command::InsertLastName, "[NACHNAME]"},
        {Command::InsertSalutation, "[ANREDE]"},
        {Command::InsertMaleEnding, "[EXTM]"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.placeholder);
        const QString placeholder = QString::fromLatin1(e.placeholder);
        // Room for the placeholder and one character less.
        for (const int room : {int(placeholder.size()), int(placeholder.size()) - 1}) {
            const QString text(160 - room, u'x');
            f.sms()->setPlainText(text);
            f.sms()->moveCursor(QTextCursor::Start);
            f.action(e.command)->trigger();
            EXPECT_EQ(f.sms()->text(), room == placeholder.size() ? placeholder + text : text) << room;
        }
        f.sms()->setPlainText(u"ab"_s);
        // While a job runs the placeholder commands insert nothing.
        f.compose().setJobRunning(true);
        f.action(e.command)->trigger();
        EXPECT_EQ(f.sms()->text(), u"ab"_s) << "the message takes no input while a job runs";
        f.compose().setJobRunning(false);
    }
}
