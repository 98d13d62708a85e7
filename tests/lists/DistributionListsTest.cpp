/*
 * Tests DistributionLists, the saved recipient lists, on both database engines through a
 * parameterized fixture. It also tests the caption texts and menu states, which need no database.
 * The fixture opens the database for each test, creates lists from name/number pairs and reads
 * table rows directly through FileProbe to see what was really stored. refuseNumber() installs an
 * insert trigger that aborts on one phone number, so a write can fail midway. The tests then check
 * that create and save either store everything or keep the earlier state. acceptAllNumbers() drops
 * the trigger again.
 */
#include "lists/DistributionLists.h"

#include "contacts/RecipientListModel.h"
#include "database/BothEngines.h"
#include "database/DistributionListStore.h"
#include "lists/SavedListMenuRules.h"

#include <QStringBuilder>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// On the embedded file and on a server alike.
class DistributionListsTest : public BothEnginesFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        startDatabase();
        // When startDatabase() skipped or failed, m_lists stays empty and no DistributionLists is
        // built on a database that did not start.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The log sink lets tests read messages through logLines().
        m_lists = std::make_unique<DistributionLists>(*m_database, m_log.sink());
    }

    DistributionLists& lists() { return *m_lists; }

    // Each pair becomes a contact with the name as fileAs and the number as mobile.
    static QList<ContactEntryPtr> entries(const QList<QPair<QString, QString>>& people)
    {
        QList<ContactEntryPtr> result;
        for (const auto& [name, number] : people) {
            auto entry = std::make_shared<ContactEntry>();
            entry->setFileAs(name);
            entry->setMobile(number);
            result << entry;
        }
        return result;
    }

    // On a failed creation the expectation records the message and the returned id is whatever the
    // result held.
    qint32 create(const QString& name, const QList<QPair<QString, QString>>& people)
    {
        const NewListResult result = lists().create(name, entries(people));
        EXPECT_EQ(result.status, NewListResult::Created) << result.message.toStdString();
        return result.id;
    }

    QStringList rows(const QString& jet) { return FileProbe(*m_database).rows(jet); }

    // Makes the database refuse every member with this number, as a full
    // disk or a broken file would refuse a row in the middle of a write.
    void refuseNumber(const QString& number)
    {
        FileProbe probe(*m_database);
        // SQLite takes the abort inline in the trigger, while PostgreSQL needs a trigger function;
        // both raise "injected failure", which tests look for in the error text.
        const QString trigger =
            GetParam() == Engine::Sqlite
                ? u"CREATE TRIGGER refuse BEFORE INSERT ON verteilerlistedaten WHEN NEW.phone = '%1' "
                  u"BEGIN SELECT RAISE(ABORT, 'injected failure'); END"_s.arg(number)
                : u"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.phone = '%1' THEN "
                  u"RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql; "
                  u"CREATE TRIGGER refuse BEFORE INSERT ON verteilerlistedaten FOR EACH ROW "
                  u"EXECUTE FUNCTION refuse()"_s.arg(number);
        ASSERT_TRUE(probe.connection().execNative(trigger)) << probe.connection().lastError().toStdString();
    }
    void acceptAllNumbers()
    {
        FileProbe probe(*m_database);
        // PostgreSQL's DROP TRIGGER needs the table name; the function created with it stays.
        ASSERT_TRUE(probe.connection().execNative(
            GetParam() == Engine::Sqlite ? u"DROP TRIGGER refuse"_s : u"DROP TRIGGER refuse ON verteilerlistedaten"_s));
    }

    static QStringList shown(const RecipientListModel& recipients)
    {
        QStringList result;
        for (const ContactEntryPtr& entry : recipients.entries())
            result << (entry->fileAs() % QLatin1Char('|') % entry->mobile());
        return result;
    }

    std::unique_ptr<DistributionLists> m_lists;
};

} // namespace

TEST(DistributionListCaptions, positionAndCountHaveTwoDigitsAtLeast)
{
    const struct
    {
        int position;
        const char* name;
        int members;
        const char* caption;
    } cases[] = {
        {1, "Kunden", 7, "[01]  Kunden  (07 Empfänger)"},
        {12, "Team \"Süd\" %1 %3", 3, "[12]  Team \"Süd\" %1 %3  (03 Empfänger)"},
        {100, "Alle", 250, "[100]  Alle  (250 Empfänger)"},
    };
    // Position and count are padded to two digits, and wider values are shown in full. The "%1 %3"
    // inside a name comes out literally, so the name is not put through a second substitution.
    for (const auto& c : cases) {
        // The id 5 plays no part in the caption.
        const DistributionListSummary list {5, QString::fromUtf8(c.name), c.members};
        EXPECT_EQ(DistributionLists::menuCaption(c.position, list), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(DistributionLists::loadedCaption(u"Kunden"_s), u" Verteilerliste [Kunden] "_s);
}

TEST(SavedListMenus, followTheListsAndTheComposeMode)
{
    const struct
    {
        SavedListMenuStates states;
        bool load;
        bool remove;
    } cases[] = {
        {savedListMenusAfterReading(false, ComposeMode::Sms), false, false},
        {savedListMenusAfterReading(true, ComposeMode::Sms), true, true},
        {savedListMenusAfterReading(true, ComposeMode::Fax), true, false},
        {savedListMenusAfterModeSwitch(ComposeMode::Fax), false, false},
        {savedListMenusAfterModeSwitch(ComposeMode::Sms), true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.states.load, c.load);
        EXPECT_EQ(c.states.remove, c.remove);
    }
}

TEST_P(DistributionListsTest, read_offersOnlyListsWithMembersWithTheirCounts)
{
    create(u"Kunden"_s, {{u"Anna"_s, u"0171 1"_s}, {u"Bert"_s, u"0171 2"_s}});
    // The database is opened before DistributionListStore is used directly; "Leer" gets no members
    // and must not be offered.
    ASSERT_TRUE(m_database->open());
    ASSERT_TRUE(DistributionListStore(m_database->connection()).insert(u"Leer"_s)) << "a list without members";
    create(u"Team"_s, {{u"Carl"_s, u"0171 3"_s}});

    ASSERT_TRUE(lists().read()) << lists().lastError().toStdString();
    QStringList found;
    for (const DistributionListSummary& list : lists().lists())
        found << u"%1:%2"_s.arg(list.name).arg(list.memberCount);
    // Sorted because the order of lists() is not under test.
    found.sort();
    EXPECT_EQ(found, (QStringList {u"Kunden:2"_s, u"Team:1"_s}));
}

TEST_P(DistributionListsTest, read_withoutTheFile_keepsTheListsAndLogs)
{
    if (GetParam() == Engine::Postgres)
        GTEST_SKIP() << "a server has no file to remove";
    create(u"Kunden"_s, {{u"Anna"_s, u"0171 1"_s}});
    ASSERT_TRUE(lists().read());
    // The file is removed after a successful read; the next read fails but keeps the lists it had
    // and reports only to the log.
    ASSERT_TRUE(QFile::remove(m_database->filePath()));

    EXPECT_FALSE(lists().read());
    EXPECT_TRUE(lists().lastError().isEmpty()) << "only the log tells";
    EXPECT_EQ(lists().lists().size(), 1);
    EXPECT_TRUE(logLines().contains(u"öffnen von "_s + m_database->filePath() + u" fehlgeschlagen!"_s))
        << logLines().join(u'\n').toStdString();
}

TEST_P(DistributionListsTest, namesWithQuotesUmlautsAndEmoji_roundTripExactly)
{
    // Quotes, backslash, semicolon, comment dashes, emoji and edge spaces must all come back
    // unchanged, spaces included.
    const QString names[] = {
        u"Kunden \"VIP\" & 'Partner'"_s,
        u"Größere Ärzte Übersee ß"_s,
        u"Team 😀🎉 \\ ; --"_s,
        u"  Leerzeichen am Rand  "_s,
    };
    for (const QString& name : names)
        create(name, {{name, u"0171 9"_s}});
    ASSERT_TRUE(lists().read());
    QStringList read;
    for (const DistributionListSummary& list : lists().lists()) {
        read << list.name;
        // idByName() must find each name exactly as read.
        EXPECT_EQ(lists().idByName(list.name), list.id);
        const auto members = lists().members(list.id);
        ASSERT_TRUE(members);
        ASSERT_EQ(members->size(), 1);
        EXPECT_EQ(members->at(0)->fileAs(), list.name) << "member names, too";
    }
    QStringList expected(std::begin(names), std::end(names));
    read.sort();
    expected.sort();
    EXPECT_EQ(read, expected);
}

TEST_P(DistributionListsTest, create_refusesANameTakenInAnyLetterCase)
{
    create(u"Ärzte Süd"_s, {{u"A"_s, u"01"_s}});
    create(u"Kunden"_s, {{u"B"_s, u"02"_s}});
    // The comparison ignores letter case for umlauts too, so ä matches Ä and ü matches Ü.
    for (const QString& taken : {u"ärzte SÜD"_s, u"ÄRZTE süd"_s, u"KUNDEN"_s, u"kunden"_s}) {
        const NewListResult result = lists().create(taken, entries({{u"C"_s, u"03"_s}}));
        EXPECT_EQ(result.status, NewListResult::Refused) << taken.toStdString();
        EXPECT_EQ(result.message,
                  u"Diese Bezeichnung existiert bereits.\n\rGeben Sie bitte eine neue Bezeichnung ein"_s);
    }
    // Each refused create leaves the one list row and one member row per list unchanged.
    EXPECT_EQ(rows(u"SELECT Count(*) FROM verteilerliste"_s), QStringList {u"2"_s});
    EXPECT_EQ(rows(u"SELECT Count(*) FROM verteilerlistedaten"_s), QStringList {u"2"_s});
    // A different name that shares a word is still accepted.
    EXPECT_EQ(lists().create(u"Ärzte Nord"_s, entries({{u"C"_s, u"03"_s}})).status, NewListResult::Created);
}

TEST_P(DistributionListsTest, create_refusesEmptyAndOverlongNamesBeforeTheDatabase)
{
    const QString emoji = u"😀"_s;
    const struct
    {
        QString name;
        bool created;
        const char* message; // contained
    } cases[] = {
        {u""_s, false, "Sie haben keine Bezeichnung für die Verteilerliste angegeben"},
        {u" \t "_s, false, "Sie haben keine Bezeichnung für die Verteilerliste angegeben"},
        {QString(41, u'x'), false, "höchstens 40 Zeichen, eingegeben wurden 41"},
        {emoji.repeated(21), false, "höchstens 40 Zeichen, eingegeben wurden 42"},
        {QString(40, u'x'), true, ""},
        {emoji.repeated(20), true, ""},
    };
    int created = 0;
    for (const auto& c : cases) {
        const NewListResult result = lists().create(c.name, entries({{u"A"_s, u"01"_s}}));
        EXPECT_EQ(result.status == NewListResult::Created, c.created) << c.name.toStdString();
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.message))) << result.message.toStdString();
        created += c.created ? 1 : 0;
    }
    // Only the accepted names add rows, here 2.
    EXPECT_EQ(rows(u"SELECT Count(*) FROM verteilerliste"_s), QStringList {QString::number(created)});
}

TEST_P(DistributionListsTest, create_withoutRecipientsStoresNothing)
{
    // An empty recipient list gives NothingToStore and leaves no list row.
    EXPECT_EQ(lists().create(u"Kunden"_s, {}).status, NewListResult::NothingToStore);
    EXPECT_EQ(rows(u"SELECT Count(*) FROM verteilerliste"_s), QStringList {u"0"_s});
}

TEST_P(DistributionListsTest, create_failingMemberLeavesNoEmptyListBehind)
{
    // The second of three members is refused, so the list row already inserted must be rolled back
    // too.
    refuseNumber(u"0172"_s);
    const NewListResult result =
        lists().create(u"Kunden"_s, entries({{u"A"_s, u"0171"_s}, {u"B"_s, u"0172"_s}, {u"C"_s, u"0173"_s}}));
    EXPECT_EQ(result.status, NewListResult::Failed);
    EXPECT_TRUE(
        result.message.startsWith(u"Die Verteilerliste konnte nicht angelegt werden. Es wurde nichts gespeichert."_s))
        << result.message.toStdString();
    // The message includes the database's own reason.
    EXPECT_TRUE(result.message.contains(u"injected failure"_s)) << "the database's reason for support";
    EXPECT_EQ(rows(u"SELECT Count(*) FROM verteilerliste"_s), QStringList {u"0"_s});
    EXPECT_EQ(rows(u"SELECT Count(*) FROM verteilerlistedaten"_s), QStringList {u"0"_s});
}

TEST_P(DistributionListsTest, load_replacesTheRecipientsAndTwiceGivesTheSameRecipients)
{
    const qint32 kunden = create(u"Kunden"_s, {{u"Anna"_s, u"0171 1"_s}, {u"Bert"_s, u"0171 2"_s}});
    ASSERT_TRUE(lists().read());
    RecipientListModel recipients;
    // This earlier recipient must be replaced by the load.
    recipients.addTypedNumber(u"Vorher"_s, u"0999"_s);

    // The third argument shows up as entryId on the loaded entries.
    ASSERT_TRUE(lists().load(kunden, recipients, 17));
    EXPECT_EQ(shown(recipients), (QStringList {u"Anna|0171 1"_s, u"Bert|0171 2"_s}));
    EXPECT_EQ(recipients.entryAt(0)->entryId, 17);
    EXPECT_EQ(lists().loadedListId(), kunden);
    // A second load replaces the recipients and does not append to them.
    ASSERT_TRUE(lists().load(kunden, recipients, 17));
    EXPECT_EQ(shown(recipients), (QStringList {u"Anna|0171 1"_s, u"Bert|0171 2"_s})) << "not twice as many";

    // An unknown id leaves both the model and the loaded id unchanged.
    EXPECT_FALSE(lists().load(kunden + 100, recipients, 17)) << "an unknown list does nothing";
    EXPECT_EQ(recipients.count(), 2);
    EXPECT_EQ(lists().loadedListId(), kunden);
}

TEST_P(DistributionListsTest, saveIntoLoaded_storesAllOrNothing)
{
    const qint32 kunden = create(u"Kunden"_s, {{u"Anna"_s, u"0171 1"_s}, {u"Bert"_s, u"0171 2"_s}});
    const qint32 team = create(u"Team"_s, {{u"Carl"_s, u"0171 3"_s}});
    ASSERT_TRUE(lists().read());
    RecipientListModel recipients;
    ASSERT_TRUE(lists().load(kunden, recipients, 0));
    recipients.addTypedNumber(u"Dora"_s, u"0171 4"_s);
    recipients.addTypedNumber(u"Emil"_s, u"0171 5"_s);
    recipients.sortByColumnHeader(RecipientListModel::NameColumn);
    // Sorting by name twice makes the order descending: Emil, Dora, Bert, Anna, so "0171 2" is the
    // third member written.
    recipients.sortByColumnHeader(RecipientListModel::NameColumn); // descending: Emil first

    refuseNumber(u"0171 2"_s); // the third of the new member set
    EXPECT_FALSE(lists().saveIntoLoaded(recipients.entries()));
    EXPECT_TRUE(lists().lastError().startsWith(u"Die Verteilerliste konnte nicht gespeichert werden. Die bisher "
                                               u"gespeicherten Empfänger bleiben erhalten."_s))
        << lists().lastError().toStdString();
    // The failed save kept the two members stored before it.
    const auto kept = lists().members(kunden);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 2) << "the members saved before are all still there";
    EXPECT_EQ(kept->at(0)->fileAs(), u"Anna"_s);
    EXPECT_EQ(kept->at(1)->fileAs(), u"Bert"_s);

    acceptAllNumbers();
    ASSERT_TRUE(lists().saveIntoLoaded(recipients.entries())) << lists().lastError().toStdString();
    RecipientListModel reloaded;
    ASSERT_TRUE(lists().read());
    ASSERT_TRUE(lists().load(kunden, reloaded, 0));
    // Members are stored in the current display order.
    EXPECT_EQ(shown(reloaded), (QStringList {u"Emil|0171 5"_s, u"Dora|0171 4"_s, u"Bert|0171 2"_s, u"Anna|0171 1"_s}))
        << "in the current display order";
    const auto other = lists().members(team);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->size(), 1) << "other lists keep their members";
}

TEST_P(DistributionListsTest, saveIntoLoaded_listDeletedMeanwhile_storesNothingAndForgetsIt)
{
    const qint32 kunden = create(u"Kunden"_s, {{u"Anna"_s, u"0171 1"_s}});
    ASSERT_TRUE(lists().read());
    RecipientListModel recipients;
    ASSERT_TRUE(lists().load(kunden, recipients, 0));
    // Another program (the command line) deletes it.
    DistributionLists other(*m_database, {});
    ASSERT_TRUE(other.remove(kunden));

    // The save finds no list, stores nothing, forgets the loaded id and leaves no member rows
    // without a list.
    EXPECT_FALSE(lists().saveIntoLoaded(recipients.entries()));
    EXPECT_TRUE(lists().lastError().contains(u"als neue Verteilerliste"_s)) << lists().lastError().toStdString();
    EXPECT_EQ(lists().loadedListId(), 0) << "the next save asks for a name";
    EXPECT_EQ(rows(u"SELECT Count(*) FROM verteilerlistedaten"_s), QStringList {u"0"_s}) << "no orphaned members";
}

TEST_P(DistributionListsTest, remove_deletesListAndMembersAndForgetsTheLoadedList)
{
    const qint32 kunden = create(u"Kunden"_s, {{u"Anna"_s, u"0171 1"_s}, {u"Bert"_s, u"0171 2"_s}});
    const qint32 team = create(u"Team"_s, {{u"Carl"_s, u"0171 3"_s}});
    ASSERT_TRUE(lists().read());
    RecipientListModel recipients;
    ASSERT_TRUE(lists().load(kunden, recipients, 0));

    // Removing a list other than the loaded one still clears loadedListId, and the model is left
    // alone.
    ASSERT_TRUE(lists().remove(team));
    EXPECT_EQ(lists().loadedListId(), 0) << "whichever list was deleted";
    EXPECT_EQ(recipients.count(), 2) << "the recipients are the window's business";
    EXPECT_EQ(rows(u"SELECT bezeichnung FROM verteilerliste"_s), QStringList {u"Kunden"_s});
    EXPECT_EQ(rows(u"SELECT fullname FROM verteilerlistedaten"_s), (QStringList {u"Anna"_s, u"Bert"_s}));
    ASSERT_TRUE(lists().read());
    EXPECT_EQ(lists().lists().size(), 1);
}

TEST_P(DistributionListsTest, aMemberNameLongerThanItsColumnIsCutButItsNumberNever)
{
    // The emoji fills UTF-16 units 60 and 61; keeping only the 59 letters shows the cut drops the
    // whole pair rather than half of it.
    const QString longName = QString(59, u'n') + u"😀 und mehr"_s;
    const qint32 id = create(u"Lang"_s, {{longName, u"0171 1"_s}});
    const auto members = lists().members(id);
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 1);
    EXPECT_EQ(members->at(0)->fileAs(), QString(59, u'n')) << "cut before the emoji, not through it";
    EXPECT_EQ(members->at(0)->mobile(), u"0171 1"_s);

    const QString longNumber(61, u'1');
    // A 61-digit number makes creation fail as a whole, so no list named "Zu lange Nummer" exists.
    const NewListResult refused = lists().create(u"Zu lange Nummer"_s, entries({{u"A"_s, longNumber}}));
    EXPECT_EQ(refused.status, NewListResult::Failed) << "a number is stored whole or not at all";
    EXPECT_EQ(lists().idByName(u"Zu lange Nummer"_s), 0);
}

namespace {
TAVRIN_ON_BOTH_ENGINES(DistributionListsTest);
} // namespace
