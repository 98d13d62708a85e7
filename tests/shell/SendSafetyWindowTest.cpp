/*
 * Checks the safeguards around a send job in a window that sends to the gateway simulator. These
 * cover repeated numbers in the recipient list, and the questions asked before a job about empty
 * placeholders, a repeat within ten minutes, a large job and a send time that has passed. They
 * also cover the locking of commands during a job, keeping only the missed recipients after a
 * partial failure, and ending the session while a question is open. The prompts double records
 * each question and answers it from askAnswer, whose second value is the checkbox state. The tests
 * move the window's clock to step past the repeat window.
 */
#include "common/ChildLookup.h"
#include "common/ContactFixtures.h"
#include "common/QtPrinters.h"
#include "contacts/ContactSourceSetting.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/RecipientListModel.h"
#include "contacts/widgets/ContactTreeView.h"
#include "contacts/widgets/RecipientListView.h"
#include "database/Database.h"
#include "database/FolderStore.h"
#include "database/OwnContactStore.h"
#include "lists/DistributionLists.h"
#include "messaging/widgets/SendTimeDialog.h"
#include "settings/SettingsKeys.h"
#include "shell/AddressBookController.h"
#include "shell/ComposeController.h"
#include "shell/DistributionListController.h"
#include "shell/SendJobFixture.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;
using Menu = MainCommands::Menu;

namespace {

// The questions asked before a job, the list's repeat marks and the
// commands around a job, in a window that sends to a local gateway.
class SendSafetyWindowTest : public SendJobFixture
{
protected:
    // A send command that may be stopped by a question: waits for the job
    // when one starts, and tells whether it did.
    bool trySend(Command command = Command::SendMessage)
    {
        // Snapshot taken before the trigger, to tell a job that a question stopped from one that
        // ran.
        const qsizetype before = outcomes.size();
        action(command)->trigger();
        // No running job and no new outcome means a question or a check refused the job. A job
        // that finished within the trigger still counts, because the outcome count grew.
        if (!controller().isRunning() && outcomes.size() == before)
            return false;
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes.size() > before; }, 60000));
        return true;
    }

    // (number, text) of the requests from the given one on.
    QList<QPair<QString, QString>> sentFrom(size_t first) const
    {
        // Pairs the dnr and msg fields of each recorded request from first on.
        QList<QPair<QString, QString>> sent;
        for (const QJsonObject& body : requests(first))
            sent.append({body[u"dnr"_s].toString(), body[u"msg"_s].toString()});
        return sent;
    }

    // Unlike addRecipient, this also sets the last name and salutation for the placeholder tests,
    // and emits no listChanged.
    void addPerson(const QString& name, const QString& number, const QString& firstName = {},
                   const QString& lastName = {}, const QString& salutation = {})
    {
        ContactEntryPtr entry = contactEntry(++m_lastId, name, number, number);
        entry->setFirstName(firstName);
        entry->setLastName(lastName);
        entry->setSalutation(salutation);
        window().recipientList().appendEntry(entry);
    }

    QAction* menuAction(Menu menu) { return window().commands()->menu(menu)->menuAction(); }
    // The caption of the recipients group box, which changes when a loaded list is given up.
    QString recipientsCaption() { return child<QGroupBox>(window(), u"recipientsGroup"_s)->title(); }
    QStringList questions() const
    {
        QStringList texts;
        // Reduces the recorded questions to their texts for a compact comparison.
        for (const UserPrompts::Question& q : m_window.prompts.asked)
            texts << q.text;
        return texts;
    }
};

} // namespace

TEST_F(SendSafetyWindowTest, aNumberReceivesEachFinalTextOnceWhatsoeverTheListHolds)
{
    startWith({});
    using Sent = QList<QPair<QString, QString>>;
    struct Person
    {
        const char* name;
        const char* number;
        const char* firstName;
    };
    // Each case gives the list, the requests expected as (number, text) pairs, and for each row
    // whether the view marks its number as already in the list.
    const struct
    {
        const char* name;
        const char* text;
        QList<Person> list;
        Sent sent;
        QList<bool> marked;
    } cases[] = {
        {"one number written three ways",
         "Termin morgen",
         {{"Adler, Anna", "0171 1", "Anna"}, {"Anna privat", "+49 171 1", "Anna"}, {"A.", "0049 (0)171-1", "Anna"}},
         {{u"0171 1"_s, u"Termin morgen"_s}},
         {false, true, true}},
        {"two people on one phone, greeted by name",
         "Hallo [VORNAME]",
         {{"Adler, Anna", "0171 1", "Anna"}, {"Adler, Ben", "+49171 1", "Ben"}, {"Anna", "01711", "Anna"}},
         {{u"0171 1"_s, u"Hallo Anna"_s}, {u"+49171 1"_s, u"Hallo Ben"_s}},
         {false, true, true}},
        {"different numbers",
         "Termin morgen",
         {{"Adler, Anna", "0171 1", ""}, {"Bauer, Bernd", "0171 2", ""}},
         {{u"0171 1"_s, u"Termin morgen"_s}, {u"0171 2"_s, u"Termin morgen"_s}},
         {false, false}},
    };
    // The marks are read from the view's model: a decoration and a tooltip on the number column.
    QAbstractItemModel* shown = window().addressBook()->recipientListView()->model();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window().recipientList().clear();
        messageEdit()->setPlainText(QString::fromUtf8(c.text));
        for (const Person& p : c.list)
            addPerson(QString::fromUtf8(p.name), QString::fromUtf8(p.number), QString::fromUtf8(p.firstName));
        // One entry per row: true when the number column carries a decoration.
        QList<bool> marked;
        for (int row = 0; row < shown->rowCount(); ++row) {
            const QModelIndex number = shown->index(row, RecipientListModel::NumberColumn);
            marked << !number.data(Qt::DecorationRole).isNull();
            EXPECT_EQ(number.data(Qt::ToolTipRole).toString(),
                      marked.last() ? u"Nummer bereits in der Liste"_s : QString());
        }
        EXPECT_EQ(marked, c.marked) << "the view marks a number the list holds already";

        const size_t before = m_sim->recordedLines().size();
        ASSERT_TRUE(trySend());
        EXPECT_EQ(sentFrom(before), c.sent);
        // In the second case three rows become two requests. "Hallo Anna" goes to 0171 1, "Hallo
        // Ben" goes to +49171 1, and the third row would repeat "Hallo Anna" to the same number,
        // so it is skipped.
        EXPECT_EQ(outcomes.last().total, c.sent.size()) << "the status counts requests, not list rows";
        EXPECT_EQ(panel(StatusPanelId::SendState).text,
                  c.sent.size() == 1 ? u"1 SMS wurde versendet"_s : u"%1 SMS wurden versendet"_s.arg(c.sent.size()));
        EXPECT_EQ(window().recipientList().count(), c.list.size()) << "the list stays as it is";
        m_window.clock.advanceMSecs(11 * 60 * 1000); // no repeat of the case before
    }
    // Repeated numbers are skipped without asking anything.
    EXPECT_TRUE(m_window.prompts.asked.isEmpty());
}

TEST_F(SendSafetyWindowTest, aLoadedListAndTheFolderOfTheSamePeopleSendEachOfThemOnce)
{
    {
        // The database is built in its own scope, so it is closed before the window opens it.
        Database database(m_window.paths, {}, m_window.prompts);
        ASSERT_TRUE(database.initialize({})) << database.lastError().toStdString();
        ASSERT_TRUE(database.open());
        const std::optional<qint32> folder = FolderStore(database.connection()).insert(u"Kunden"_s);
        ASSERT_TRUE(folder);
        QList<ContactEntryPtr> members;
        // Two own contacts in the folder Kunden, stored with their numbers in the national form.
        for (const auto& [name, number] : {std::pair {"Adler, Anna", "0171 1"}, std::pair {"Bauer, Bernd", "0171 2"}}) {
            OwnContactRecord record;
            record.folderId = *folder;
            record.fileAs = QString::fromUtf8(name);
            record.mobile = QString::fromUtf8(number);
            ASSERT_TRUE(OwnContactStore(database.connection()).insert(record));
            // The list was saved from a recipient list with the numbers typed apart.
            members << contactEntry(0, record.fileAs, u"+49 "_s + record.mobile.mid(1));
        }
        // The saved list holds the same people with the numbers typed apart: "0171 1" becomes "+49
        // " plus "171 1".
        ASSERT_EQ(DistributionLists(database, {}).create(u"Stammkunden"_s, members).status, NewListResult::Created);
    }
    // Own contacts are switched on so that the contact tree shows the folder.
    ASSERT_TRUE(m_window.settings.setValue(contactSourceSwitch(ContactSource::OwnContacts), true));
    startWith({});

    // Loading the first saved list puts the two +49 entries in rows 0 and 1.
    window().commands()->menu(Menu::LoadSavedList)->actions().value(0)->trigger();
    ContactTreeModel& tree = window().contactTree();
    const ContactNode* root = tree.topLevelRoot(ContactSource::OwnContacts);
    ASSERT_TRUE(root && root->children.size() == 1u);
    // Selecting the folder and pressing add appends the two national-form entries as rows 2 and 3.
    // Rows 2 and 3 repeat numbers already in the list, so they are marked.
    window().addressBook()->contactTreeView()->setCurrentIndex(tree.modelIndex(root->children.front().get()));
    QTest::mouseClick(child<QToolButton>(window(), u"addButton"_s), Qt::LeftButton);
    ASSERT_EQ(window().recipientList().count(), 4);
    EXPECT_FALSE(window().recipientList().repeatsNumber(1));
    EXPECT_TRUE(window().recipientList().repeatsNumber(2));
    EXPECT_TRUE(window().recipientList().repeatsNumber(3));

    messageEdit()->setPlainText(u"Heute geschlossen"_s);
    ASSERT_TRUE(trySend());
    // Each person gets the text once, at the spelling of the first row with that number.
    EXPECT_EQ(sentFrom(0), (QList<QPair<QString, QString>> {{u"+49 171 1"_s, u"Heute geschlossen"_s},
                                                            {u"+49 171 2"_s, u"Heute geschlossen"_s}}));
    EXPECT_EQ(panel(StatusPanelId::SendState).text, u"2 SMS wurden versendet"_s);
    // The skipped row is logged with its name and number.
    EXPECT_TRUE(m_window.logText().contains(
        u"Empfänger Adler, Anna [0171 1] übergangen: dieselbe Nachricht geht bereits an diese Nummer"_s));
}

TEST_F(SendSafetyWindowTest, emptyPlaceholdersAreAskedAboutOnceWithCancelAsTheSafeAnswer)
{
    startWith({});
    messageEdit()->setPlainText(u"[ANREDE] [NACHNAME], Ihr Termin"_s);
    addPerson(u"Maier, Hans"_s, u"0171 1"_s, u"Hans"_s, u"Maier"_s, u"Herr"_s);
    // A typed recipient has no name fields, so both placeholders are empty for it.
    window().addressBook()->addTypedRecipient(u"0171 2"_s, u"0171 2"_s);

    // The first value answers the question with cancel; the second leaves the checkbox unticked.
    m_window.prompts.askAnswer = {false, false};
    EXPECT_FALSE(trySend());
    ASSERT_EQ(m_window.prompts.asked.size(), 1);
    EXPECT_EQ(m_window.prompts.asked[0].text,
              u"Für 1 von 2 Empfängern sind Platzhalter leer:\n\n0171 2: [NACHNAME], [ANREDE]\n\nTrotzdem senden?"_s);
    EXPECT_EQ(m_window.prompts.asked[0].acceptButton, u"Senden"_s);
    EXPECT_TRUE(m_sim->recordedLines().empty());
    EXPECT_TRUE(messageEdit()->isEnabled()) << "the window is usable again";
    EXPECT_TRUE(action(Command::SendMessage)->isEnabled());
    EXPECT_TRUE(action(Command::ClearRecipients)->isEnabled());

    m_window.prompts.askAnswer = {true, false};
    ASSERT_TRUE(trySend());
    // Hans gets "Herr Maier, Ihr Termin". For the typed number both placeholders become empty,
    // leaving " , Ihr Termin".
    EXPECT_EQ(sentFrom(0), (QList<QPair<QString, QString>> {{u"0171 1"_s, u"Herr Maier, Ihr Termin"_s},
                                                            {u"0171 2"_s, u" , Ihr Termin"_s}}));
    EXPECT_EQ(m_window.prompts.asked.size(), 2) << "asked once per job";
}

TEST_F(SendSafetyWindowTest, theSameMessageToTheSameNumbersWithinTenMinutesIsAskedAbout)
{
    startWith({});
    messageEdit()->setPlainText(u"Termin morgen"_s);
    addPerson(u"Adler, Anna"_s, u"0171 1"_s);
    addPerson(u"Bauer, Bernd"_s, u"0171 2"_s);
    ASSERT_TRUE(trySend());
    EXPECT_TRUE(m_window.prompts.asked.isEmpty());

    // A stray F9 two minutes later.
    m_window.clock.advanceMSecs(2 * 60 * 1000);
    // Cancel the repeat question.
    m_window.prompts.askAnswer = {false, false};
    EXPECT_FALSE(trySend());
    // The question gives the two minutes that have passed on the moved clock.
    EXPECT_EQ(questions(),
              QStringList {u"Diese Nachricht wurde vor 2 Minuten an dieselben Empfänger gesendet. Nochmals senden?"_s});
    EXPECT_EQ(m_window.prompts.asked[0].acceptButton, u"Nochmals senden"_s);
    // Still only the two requests of the first job.
    EXPECT_EQ(m_sim->recordedLines().size(), 2u);
    EXPECT_TRUE(panel(StatusPanelId::SendState).text.isEmpty()) << "nothing is being prepared any more";

    // Accepting sends to both numbers again, giving four requests in all.
    m_window.prompts.askAnswer = {true, false};
    ASSERT_TRUE(trySend()) << "the user meant it";
    EXPECT_EQ(m_sim->recordedLines().size(), 4u);

    // The last send was at minute 2, so moving 11 more minutes puts it past the ten-minute window.
    m_window.clock.advanceMSecs(11 * 60 * 1000);
    m_window.prompts.asked.clear();
    ASSERT_TRUE(trySend());
    EXPECT_TRUE(m_window.prompts.asked.isEmpty()) << "ten minutes later it is a new message";
}

TEST_F(SendSafetyWindowTest, aLargeJobAsksBeforeItStartsUntilToldNotTo)
{
    startWith({});
    messageEdit()->setPlainText(QString(200, u'a'));
    // With 21 recipients the job counts as large and triggers the question.
    for (int i = 0; i < 21; ++i)
        addPerson(u"Kunde %1"_s.arg(i), u"0171 %1"_s.arg(i));

    // Cancel with the checkbox ticked, to show that the tick is ignored when the job is cancelled.
    m_window.prompts.askAnswer = {false, true};
    EXPECT_FALSE(trySend());
    ASSERT_EQ(m_window.prompts.asked.size(), 1);
    // 42 is the 21 recipients times 2, the count the question gives for this 200-character text.
    EXPECT_EQ(m_window.prompts.asked[0].text, u"Nachricht an 21 Empfänger senden (bis zu 42 SMS)?"_s);
    EXPECT_EQ(m_window.prompts.asked[0].checkBox, u"Nicht mehr fragen"_s);
    EXPECT_TRUE(m_sim->recordedLines().empty());
    EXPECT_TRUE(m_window.settings.value(SettingsKeys::kConfirmLargeJobOK)) << "a cancelled job settles nothing";

    // Accepting with the tick sends all 21 and turns the setting off.
    m_window.prompts.askAnswer = {true, true};
    ASSERT_TRUE(trySend());
    EXPECT_EQ(m_sim->recordedLines().size(), 21u);
    EXPECT_FALSE(m_window.settings.value(SettingsKeys::kConfirmLargeJobOK));

    messageEdit()->setPlainText(u"Noch etwas"_s);
    ASSERT_TRUE(trySend());
    EXPECT_EQ(m_window.prompts.asked.size(), 2) << "not asked again";
    // The second job also sent 21, for 42 requests in all.
    EXPECT_EQ(m_sim->recordedLines().size(), 42u);
}

TEST_F(SendSafetyWindowTest, aSendTimeIsShownTheGermanWayAndOneThatHasPassedIsAskedAbout)
{
    startWith({});
    // Stands in for running the dialog: it sets 12:30 and accepts.
    window().compose()->setSendTimeRunner([](SendTimeDialog& dialog) {
        child<QTimeEdit>(dialog, u"timeEdit"_s)->setTime(QTime(12, 30));
        return int(QDialog::Accepted);
    });
    action(Command::SendTimeButton)->trigger();
    EXPECT_EQ(panel(StatusPanelId::SendTime).text, u"Versand: 07.03.2024 12:30"_s);
    messageEdit()->setPlainText(u"Termin"_s);
    EXPECT_EQ(child<QGroupBox>(window(), u"messageGroup"_s)->title(),
              u"Nachricht  6 / 918  [Versand: 07.03.2024 12:30]"_s);
    addPerson(u"Adler, Anna"_s, u"0171 1"_s);
    ASSERT_TRUE(trySend());
    // The gateway gets the send time as year-month-day and hours:minutes:seconds.
    EXPECT_EQ(requests()[0][u"senddate"_s].toString(), u"2024-03-07 12:30:00"_s) << "the gateway's form";

    messageEdit()->setPlainText(u"Termin verschoben"_s);
    // The clock is set to exactly the send time, which already counts as passed.
    m_window.clock.set(QDateTime(QDate(2024, 3, 7), QTime(12, 30)));
    m_window.prompts.askAnswer = {false, false};
    EXPECT_FALSE(trySend());
    EXPECT_EQ(questions(), QStringList {u"Der Versandzeitpunkt 07.03.2024 12:30 ist vorbei. Jetzt senden?"_s});
    EXPECT_EQ(m_sim->recordedLines().size(), 1u);
    // After a cancel the send time stays set, to be changed.
    EXPECT_EQ(window().compose()->sendDate(), u"2024-03-07 12:30:00"_s) << "kept, to be changed";

    m_window.prompts.askAnswer = {true, false};
    // Accepting sends at once and clears the send time everywhere it was shown.
    ASSERT_TRUE(trySend());
    ASSERT_EQ(m_sim->recordedLines().size(), 2u);
    EXPECT_EQ(requests(1)[0][u"senddate"_s].toString(), QString()) << "sent at once";
    EXPECT_TRUE(window().compose()->sendDate().isEmpty());
    EXPECT_TRUE(panel(StatusPanelId::SendTime).text.isEmpty());
    EXPECT_FALSE(action(Command::SetSendTime)->isChecked());
    // Now 17 characters, for "Termin verschoben", without the send time in brackets.
    EXPECT_EQ(child<QGroupBox>(window(), u"messageGroup"_s)->title(), u"Nachricht  17 / 918"_s);
}

TEST_F(SendSafetyWindowTest, duringAJobNothingChangesTheRecipientsAndAfterwardsEveryCommandIsComputedAfresh)
{
    startWith({u"--slow"_s, u"0100:1500"_s});
    QAction* history = menuAction(Menu::History);
    QAction* loadSaved = menuAction(Menu::LoadSavedList);
    QAction* deleteSaved = menuAction(Menu::DeleteSavedList);
    // At the start neither the history menu nor the saved-list menus have entries.
    ASSERT_FALSE(history->isEnabled()) << "a new user has no history";
    ASSERT_FALSE(loadSaved->isEnabled()) << "nor saved lists";

    messageEdit()->setPlainText(u"Hallo"_s);
    addPerson(u"Langsam"_s, u"0100"_s);
    addPerson(u"Schnell"_s, u"0200"_s);
    action(Command::SendMessage)->trigger();
    ASSERT_TRUE(controller().isRunning());
    // Everything that could change the recipients or the message type is locked while the job
    // runs.
    for (QAction* locked :
         {action(Command::SaveList), action(Command::ClearRecipients), action(Command::EnterNumber),
          action(Command::SetSendTime), action(Command::ComposeModeButton), loadSaved, deleteSaved, history})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();

    // Whoever rebuilds the menus meanwhile (a list stored elsewhere, a
    // command update) does not open them.
    DistributionListController& lists = *window().distributionLists();
    // A list is stored and the menus are rebuilt during the job; the locked menus must stay
    // disabled.
    ASSERT_EQ(lists.lists().create(u"Kunden"_s, window().recipientList().entries()).status, NewListResult::Created);
    lists.readLists();
    window().addressBook()->updateCommands();
    EXPECT_FALSE(loadSaved->isEnabled());
    EXPECT_FALSE(deleteSaved->isEnabled());
    EXPECT_FALSE(action(Command::SaveList)->isEnabled());
    EXPECT_FALSE(child<QToolButton>(window(), u"removeAllButton"_s)->isEnabled());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }, 30000));
    // The finished job adds both recipients to the history.
    EXPECT_TRUE(history->isEnabled()) << "the history now holds the two recipients";
    EXPECT_EQ(window().commands()->menu(Menu::History)->actions().size(), 2);
    EXPECT_TRUE(loadSaved->isEnabled()) << "the list stored during the job";
    EXPECT_TRUE(deleteSaved->isEnabled());
    // After the job each command takes its state from the new contents, not from before the job.
    for (QAction* free :
         {action(Command::SaveList), action(Command::ClearRecipients), action(Command::EnterNumber),
          action(Command::SetSendTime), action(Command::ComposeModeButton), action(Command::ShowHistory)})
        EXPECT_TRUE(free->isEnabled()) << free->objectName().toStdString();
    EXPECT_TRUE(child<QToolButton>(window(), u"removeAllButton"_s)->isEnabled());
}

TEST_F(SendSafetyWindowTest, afterAPartialFailureTheListCanKeepOnlyWhoWasMissed)
{
    // 0300 gets an invalid number and 0400 an unknown answer; the other numbers are accepted.
    startWith({u"--invalid-number"_s, u"0300"_s, u"--unknown-number"_s, u"0400"_s});
    messageEdit()->setPlainText(u"Termin morgen"_s);
    addPerson(u"Erreicht"_s, u"0100"_s);
    addPerson(u"Falsch"_s, u"0300"_s);
    addPerson(u"Auch erreicht"_s, u"0200"_s);
    addPerson(u"Unbekannt"_s, u"0400"_s);
    // "+49 300" is the same number as 0300, so this row is skipped as a repeat.
    addPerson(u"Falsch doppelt"_s, u"+49 300"_s);
    DistributionListController& lists = *window().distributionLists();
    ASSERT_EQ(lists.lists().create(u"Kunden"_s, window().recipientList().entries()).status, NewListResult::Created);
    lists.readLists();
    // The job runs on a loaded list, to check that keeping the missed ones detaches it.
    lists.loadList(lists.lists().lists().value(0).id);
    ASSERT_EQ(lists.lists().loadedListId(), lists.lists().lists().value(0).id);

    // The presenter answers yes to keeping only the recipients who were missed.
    keepFailedAnswer = true;
    ASSERT_TRUE(trySend());
    ASSERT_EQ(keepFailedOffered, QList<bool> {true});
    // Two failures: 0300 and 0400. The skipped repeat is not counted as a failure.
    EXPECT_EQ(reports[0].size(), 2);
    QStringList kept;
    for (const ContactEntryPtr& entry : window().recipientList().entries())
        kept << entry->fileAs().toString();
    // Only the two missed rows remain; the skipped repeat row is gone as well.
    EXPECT_EQ(kept, (QStringList {u"Falsch"_s, u"Unbekannt"_s}));
    EXPECT_EQ(lists.lists().loadedListId(), 0) << "saving must not overwrite the list with the missed ones";
    EXPECT_EQ(recipientsCaption(), u"Verteilerliste"_s);

    // The user corrects the number and sends to those two only: no repeat question.
    const qsizetype before = qsizetype(m_sim->recordedLines().size());
    // Different recipients from the last job, so no repeat question is asked.
    ASSERT_TRUE(trySend());
    EXPECT_TRUE(m_window.prompts.asked.isEmpty());
    // One request for each of the two kept recipients.
    EXPECT_EQ(qsizetype(m_sim->recordedLines().size()), before + 2);

    // When nobody was reached, keeping the missed ones would change nothing.
    ASSERT_EQ(keepFailedOffered.size(), 2);
    // Both fail again under the same flags, so nobody was reached and keeping is not offered.
    EXPECT_FALSE(keepFailedOffered[1]);
}

TEST_F(SendSafetyWindowTest, askedToEndWhileAQuestionIsOpenNothingGoesOut)
{
    startWith({});
    messageEdit()->setPlainText(u"[ANREDE] [NACHNAME], Ihr Termin"_s);
    // An empty salutation and last name make the placeholder question come up.
    addPerson(u"0171 1"_s, u"0171 1"_s);
    QSignalSpy closed(&window(), &MainWindow::closed);
    // The session ends while the question is open; its box goes as if
    // cancelled, but even an answer given now must not send.
    m_window.prompts.answer = [this](const UserPrompts::Question&) {
        // The session ends from inside the question, and the question is then answered with
        // accept.
        window().closeForTermination();
        return UserPrompts::Answer {true, false};
    };
    action(Command::SendMessage)->trigger();
    EXPECT_EQ(m_window.prompts.asked.size(), 1);
    // Neither the accept given after the close nor anything else may start the job.
    EXPECT_FALSE(controller().isRunning());
    EXPECT_TRUE(m_sim->recordedLines().empty());
    // The window emits closed exactly once.
    EXPECT_EQ(closed.count(), 1) << "the window closed as \"Beenden\" does";
}
