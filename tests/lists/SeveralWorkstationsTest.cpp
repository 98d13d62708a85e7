/*
 * Checks what happens when two Database objects work on the same data: the fixture's own
 * m_database and a second workstation made by otherWorkstation. The first test has the second
 * workstation delete a contact, a folder, a text block and a distribution list that the first one
 * still holds. It then expects each later write from the first workstation to fail with a German
 * message and to leave no row behind. The second test shows that saves of the same rows overwrite
 * each other, and the last one wins. SimultaneousWritersTest lets two threads save one list at
 * once on a server, while a third session holds the locks on that list's rows.
 */
#include "contacts/ChangedElsewhere.h"
#include "contacts/OwnContactSave.h"
#include "contacts/RecipientListModel.h"
#include "database/BothEngines.h"
#include "database/FolderStore.h"
#include "database/OwnContactStore.h"
#include "database/TextBlockStore.h"
#include "lists/DistributionLists.h"
#include "lists/TextBlocks.h"

#include <QStringBuilder>

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <semaphore>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Builds one contact entry per number, filed as "Nr. " followed by the number, with the number as
// its mobile. The list tests pass these as members, so the phone column later reads back exactly
// the numbers given.
QList<ContactEntryPtr> entries(const QStringList& numbers)
{
    QList<ContactEntryPtr> result;
    for (const QString& number : numbers) {
        auto entry = std::make_shared<ContactEntry>();
        entry->setFileAs(u"Nr. "_s + number);
        entry->setMobile(number);
        result << entry;
    }
    return result;
}

// Two workstations on one database: what one deletes, the other must not
// save into as if nothing had happened.
class SeveralWorkstationsTest : public BothEnginesFixture
{
protected:
    void SetUp() override
    {
        // Calls DatabaseFixture::SetUp directly and then startDatabase. When that skipped the test
        // or failed fatally, SetUp returns before the second workstation is made, so no second
        // Database is opened on a database that never started.
        DatabaseFixture::SetUp();
        startDatabase();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The second workstation gets its own RecordingPrompts member, which lives as long as the
        // fixture does.
        m_other = otherWorkstation(m_otherPrompts);
        ASSERT_TRUE(m_other->open());
    }

    // Runs the query through FileProbe on m_database and returns one string per row. The checks
    // therefore look at the stored rows rather than at the lists either workstation keeps.
    QStringList rows(const QString& jet) { return FileProbe(*m_database).rows(jet); }

    // Builds a contact with lastName as both its last name and its file-as name, a fixed mobile
    // and the given folder. No id is set; the tests set one when a save must address an existing
    // row.
    static OwnContactRecord contact(const QString& lastName, qint32 folder)
    {
        OwnContactRecord record;
        record.lastName = lastName;
        record.fileAs = lastName;
        record.mobile = u"0171 1"_s;
        record.folderId = folder;
        return record;
    }

    RecordingPrompts m_otherPrompts;
    std::unique_ptr<Database> m_other;
};

TEST_P(SeveralWorkstationsTest, savingWhatTheOtherDeletedSaysSoAndWritesNothing)
{
    // A contact being edited here, deleted there.
    const OwnContactSaveResult added = OwnContactSave::save(*m_database, contact(u"Adler"_s, 1));
    ASSERT_EQ(added.status, OwnContactSaveResult::Saved) << added.message.toStdString();
    ASSERT_TRUE(m_other->open());
    // The delete goes through the other workstation's connection, so the following save here still
    // carries the id of a row that is gone.
    ASSERT_TRUE(OwnContactStore(m_other->connection()).remove(added.id));
    OwnContactRecord edited = contact(u"Adler-Neu"_s, 1);
    edited.id = added.id;
    const OwnContactSaveResult saved = OwnContactSave::save(*m_database, edited);
    EXPECT_EQ(saved.status, OwnContactSaveResult::ContactGone);
    EXPECT_EQ(saved.message, u"Der Kontakt wurde inzwischen an einem anderen Arbeitsplatz gelöscht."_s);
    // Zero rows means the refused save did not bring the deleted contact back.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte"_s), QStringList {u"0"_s});

    // A new contact for a folder deleted there: it would never be shown.
    ASSERT_TRUE(m_database->open());
    const std::optional<qint32> folder = FolderStore(m_database->connection()).insert(u"Kunden"_s);
    ASSERT_TRUE(folder);
    ASSERT_TRUE(m_other->open());
    ASSERT_TRUE(FolderStore(m_other->connection()).remove(*folder));
    // The folder id came from this workstation, but the other one has removed the row. The save
    // must answer FolderGone and write no contact.
    const OwnContactSaveResult filed = OwnContactSave::save(*m_database, contact(u"Böhm"_s, *folder));
    EXPECT_EQ(filed.status, OwnContactSaveResult::FolderGone);
    EXPECT_EQ(filed.message, ChangedElsewhere::folderGone());
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte"_s), QStringList {u"0"_s});
    ASSERT_TRUE(m_database->open());
    FolderStore folders(m_database->connection());
    // Renaming the deleted folder fails as well, and rowGone reports that the failure came from
    // the missing row.
    EXPECT_FALSE(folders.rename(*folder, u"Alt"_s));
    EXPECT_TRUE(folders.rowGone());

    // The text block inserted into the message here, deleted there.
    TextBlocks blocks(LogSink {});
    blocks.setDatabase(m_database.get());
    const std::optional<qint32> block = blocks.create(u"Gruß"_s, u"Hallo"_s);
    ASSERT_TRUE(block);
    // Makes the new block the current one, which is the block overwriteCurrent writes to.
    blocks.setCurrentId(*block);
    ASSERT_TRUE(m_other->open());
    ASSERT_TRUE(TextBlockStore(m_other->connection()).remove(*block));
    EXPECT_FALSE(blocks.overwriteCurrent(u"Hallo, Welt"_s));
    EXPECT_EQ(blocks.lastError(), u"Der Textbaustein wurde inzwischen an einem anderen Arbeitsplatz gelöscht."_s);
    EXPECT_TRUE(blocks.blocks().isEmpty()) << "the menus no longer offer it";
    // After the failed overwrite, currentId is 0 and blocks() is empty, so nothing refers to the
    // block any more. The count below shows that no row was recreated.
    EXPECT_EQ(blocks.currentId(), 0);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM textbaustein"_s), QStringList {u"0"_s});

    // The list loaded here, deleted there: the recipients stay for a new list.
    DistributionLists here(*m_database, {});
    DistributionLists there(*m_other, {});
    const NewListResult list = here.create(u"Kunden"_s, entries({u"0171 1"_s}));
    ASSERT_EQ(list.status, NewListResult::Created);
    RecipientListModel recipients;
    ASSERT_TRUE(here.read());
    ASSERT_TRUE(here.load(list.id, recipients, 1));
    ASSERT_TRUE(there.remove(list.id));
    // Saving into the loaded list fails once its list row is gone. The message only has to begin
    // with the given sentence, since startsWith allows more text after it.
    EXPECT_FALSE(here.saveIntoLoaded(entries({u"0171 2"_s})));
    EXPECT_TRUE(here.lastError().startsWith(u"Die geladene Verteilerliste gibt es nicht mehr."_s))
        << here.lastError().toStdString();
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM verteilerlistedaten"_s), QStringList {u"0"_s}) << "no members without list";
}

TEST_P(SeveralWorkstationsTest, theLastSaveOfTheSameRowsWins)
{
    const OwnContactSaveResult added = OwnContactSave::save(*m_database, contact(u"Adler"_s, 1));
    ASSERT_EQ(added.status, OwnContactSaveResult::Saved);
    OwnContactRecord mine = contact(u"Adler"_s, 1);
    mine.id = added.id;
    mine.mobile = u"0171 2"_s;
    OwnContactRecord theirs = mine;
    theirs.mobile = u"0171 3"_s;
    // Both saves are accepted even though theirs was built from the same state as mine; neither is
    // refused because of the other's change. The later save's mobile, 0171 3, is what the phone
    // column holds.
    EXPECT_EQ(OwnContactSave::save(*m_database, mine).status, OwnContactSaveResult::Saved);
    EXPECT_EQ(OwnContactSave::save(*m_other, theirs).status, OwnContactSaveResult::Saved);
    EXPECT_EQ(rows(u"SELECT phone FROM kontakte"_s), QStringList {u"0171 3"_s});

    DistributionLists here(*m_database, {});
    DistributionLists there(*m_other, {});
    const NewListResult list = here.create(u"Kunden"_s, entries({u"1"_s, u"2"_s}));
    ASSERT_EQ(list.status, NewListResult::Created);
    RecipientListModel recipients;
    ASSERT_TRUE(here.read() && there.read());
    ASSERT_TRUE(here.load(list.id, recipients, 1));
    // Both workstations load the same list, into the same model, before either one saves.
    ASSERT_TRUE(there.load(list.id, recipients, 1));
    ASSERT_TRUE(here.saveIntoLoaded(entries({u"3"_s})));
    ASSERT_TRUE(there.saveIntoLoaded(entries({u"4"_s, u"5"_s})));
    // The second save replaces every member. 3 from the first save is gone, and only 4 and 5
    // remain, in ID order.
    EXPECT_EQ(rows(u"SELECT phone FROM verteilerlistedaten ORDER BY ID"_s), (QStringList {u"4"_s, u"5"_s}));
}

TAVRIN_ON_BOTH_ENGINES(SeveralWorkstationsTest);

// Only a server lets two workstations write at the very same moment.
class SimultaneousWritersTest : public BothEnginesFixture
{
};

// Waits until `count` sessions of the database wait for a lock held by
// another one.
bool waitForLockWaits(DatabaseConnection& observer, int count)
{
    // Polls every 20 milliseconds for at most 20 seconds. pg_stat_activity lists PostgreSQL
    // sessions; the query counts those in the current database whose wait is for a lock. A failed
    // query counts as not yet enough, so the function returns false only when time runs out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        QVariant waiting;
        if (observer.execNative(u"SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                u"AND datname = current_database()"_s,
                                &waiting)
            && waiting.toInt() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_P(SimultaneousWritersTest, twoWorkstationsSavingOneListAtOnceLeaveOneOfTheirListsWhole)
{
    // The file engine is skipped before startDatabase is called; the skip message says the file
    // accepts only one writer at a time.
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "die Datei nimmt nur einen Schreiber zugleich an";
    startDatabase();
    if (IsSkipped() || HasFatalFailure())
        return;
    DistributionLists lists(*m_database, {});
    const NewListResult list = lists.create(u"Kunden"_s, entries({u"0"_s, u"1"_s}));
    ASSERT_EQ(list.status, NewListResult::Created);

    // A third session holds the members' rows, so that both saves are on
    // their way before either can finish.
    DatabaseConnection holder(u"Holder"_s);
    // The holder locks the list's member rows with FOR UPDATE inside an open transaction. Any save
    // that touches those rows must then wait for the ROLLBACK below.
    ASSERT_TRUE(m_database->openSibling(holder, DatabaseConnection::OpenMode::ReadWrite));
    ASSERT_TRUE(holder.execNative(u"BEGIN"_s));
    ASSERT_TRUE(holder.execNative(u"SELECT count(*) FROM (SELECT id FROM verteilerlistedaten "
                                  u"WHERE verteilerlisteid = %1 FOR UPDATE) AS held"_s.arg(list.id)));
    DatabaseConnection observer(u"Observer"_s);
    // The observer only reads pg_stat_activity, so it never adds a lock wait of its own.
    ASSERT_TRUE(m_database->openSibling(observer, DatabaseConnection::OpenMode::ReadOnly));

    const QStringList saves[2] = {{u"A1"_s, u"A2"_s, u"A3"_s}, {u"B1"_s}};
    bool saved[2] = {};
    // Each semaphore starts at zero, so each thread blocks in acquire until the main thread
    // releases that thread's own semaphore.
    std::binary_semaphore go[2] {std::binary_semaphore(0), std::binary_semaphore(0)};
    std::latch loaded(2);
    std::vector<std::thread> workstations;
    for (int i = 0; i < 2; ++i) {
        workstations.emplace_back([&, i] {
            RecordingPrompts prompts;
            Database database(paths(), {}, prompts);
            DistributionLists mine(database, {});
            RecipientListModel recipients;
            // ready short-circuits, so there is no read or load after a failed server start. The
            // latch is counted down whatever ready is, so the main thread never waits forever on a
            // thread that failed early.
            const bool ready = database.initializeServer(*m_server) && mine.read() && mine.load(list.id, recipients, 1);
            loaded.count_down();
            go[i].acquire();
            saved[i] = ready && mine.saveIntoLoaded(entries(saves[i]));
        });
    }
    loaded.wait();
    // Releases the first save alone and waits until it blocks on the held rows, then releases the
    // second. Seeing 1 and then 2 waiting sessions proves that both saves are inside their work at
    // the same moment.
    go[0].release();
    const bool firstWaits = waitForLockWaits(observer, 1);
    go[1].release();
    const bool bothWait = waitForLockWaits(observer, 2);
    // The rollback comes before the joins, and the assert comes after them. Without the rollback
    // both threads would stay blocked. Leaving the test with joinable std::thread objects would
    // call std::terminate.
    EXPECT_TRUE(holder.execNative(u"ROLLBACK"_s));
    for (std::thread& workstation : workstations)
        workstation.join();
    ASSERT_TRUE(firstWaits && bothWait) << "both saves were meant to meet";
    EXPECT_TRUE(saved[0] && saved[1]);

    const QStringList members = FileProbe(*m_database).rows(u"SELECT phone FROM verteilerlistedaten ORDER BY ID"_s);
    // The members must be exactly A1 A2 A3 or exactly B1; any mix of the two saves fails here.
    EXPECT_TRUE(members == saves[0] || members == saves[1]) << members.join(u' ').toStdString();
}

TAVRIN_ON_BOTH_ENGINES(SimultaneousWritersTest);

} // namespace
