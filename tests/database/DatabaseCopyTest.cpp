/*
 * Tests DatabaseCopy, which copies folders, contacts, text blocks and distribution lists from an
 * embedded database file into a private PostgreSQL database. Each test fills a fresh file through
 * fillFile and opens a fresh server database through useNewServer. It may seed the server, then
 * runs the copy and compares server rows as sorted "a|b|c" texts from sortedRows. The cases cover
 * the server's own IDs for copied rows, a second run that adds nothing, name clashes of lists and
 * text blocks, and a failure that must leave nothing of the copy behind.
 */
#include "database/DatabaseCopy.h"

#include "database/DistributionListStore.h"
#include "database/FolderStore.h"
#include "database/ServerFixture.h"
#include "database/TextBlockStore.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One distribution list member, as the helpers add it.
struct Member
{
    QString fullName;
    QString phone;
};

// Rows as "a|b|c" texts, sorted, NULL apart from the empty text and dates
// in one form on both engines.
QStringList sortedRows(DatabaseConnection& connection, const QString& jet)
{
    SqlStatement statement(connection, jet);
    const std::optional<QList<SqlRow>> rows = statement.select();
    // A failed query gives one "!" entry with the error, so the comparison shows it.
    if (!rows)
        return {u"!"_s + statement.lastError()};
    QStringList result;
    for (const SqlRow& row : *rows) {
        QStringList values;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const QVariant& value = row.valueAt(i);
            if (value.isNull())
                values << u"NULL"_s;
            else if (value.metaType().id() == QMetaType::QDate)
                values << value.toDate().toString(Qt::ISODate);
            else
                values << row.textAt(i);
        }
        result << values.join(u'|');
    }
    result.sort();
    return result;
}

// Binds each value to its name by key. A failure is reported with the statement and error, and the
// ASSERT returns from this helper only, not from the calling test.
void exec(DatabaseConnection& connection, const QString& jet, const QVariantMap& values = {})
{
    SqlStatement statement(connection, jet);
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        statement.bind(value.key(), value.value());
    ASSERT_TRUE(statement.exec()) << jet.toStdString() << ": " << statement.lastError().toStdString();
}

// Adds one row per member. lastname is the last blank-separated word of the full name, so "Jörg
// Müller" gives "Müller".
void addMembers(DatabaseConnection& connection, qint32 listId, const QList<Member>& members)
{
    for (const Member& member : members) {
        exec(connection,
             u"INSERT INTO verteilerlistedaten (verteilerlisteID, fullname, lastname, phone) "
             u"VALUES (:list, :fullname, :lastname, :phone)"_s,
             {{u"list"_s, listId},
              {u"fullname"_s, member.fullName},
              {u"lastname"_s, member.fullName.section(u' ', -1)},
              {u"phone"_s, member.phone}});
    }
}

// A failed list insert is reported, and ID 0 is then used for the members and returned.
qint32 addList(DatabaseConnection& connection, const QString& name, const QList<Member>& members)
{
    const std::optional<qint32> id = DistributionListStore(connection).insert(name);
    EXPECT_TRUE(id);
    addMembers(connection, id.value_or(0), members);
    return id.value_or(0);
}

// Used for the file's "Team" list and, in the clash cases, for the server's list.
const QList<Member> kTeam {{u"Jörg Müller"_s, u"+491701111111"_s}, {u"Änne Weiß"_s, u"+491703333333"_s}};

// Copying an office's file into a private server.
class DatabaseCopyTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // If the base setup skipped the test, nothing more is set up.
        if (IsSkipped())
            return;
        ASSERT_TRUE(start().initialize(QString())) << m_database->lastError().toStdString();
        ASSERT_TRUE(m_database->open());
        // The file is filled before the server database is made. useNewServer can be called again
        // later for a fresh server in each case.
        fillFile();
        useNewServer();
    }

    DatabaseConnection& file() { return m_database->connection(); }
    DatabaseConnection& server() { return m_server->connection(); }

    void useNewServer()
    {
        // Replaces any earlier server object with one on a newly created database.
        m_server = std::make_unique<Database>(paths(), m_log.sink(), m_prompts);
        ASSERT_TRUE(m_server->initializeServer(s_server->createDatabase())) << m_server->lastError().toStdString();
        ASSERT_TRUE(m_server->open());
    }

    void addContact(qint32 folder, const QString& firstName, const QString& lastName, const QDate& birthday,
                    const QString& phone)
    {
        // Every contact gets the title "Frau", a fullname of first and last name, a fileas of
        // "last, first", an empty telefon, and a NULL birthday when the date is invalid.
        exec(file(),
             u"INSERT INTO kontakte ([group], title, firstname, lastname, fullname, birthday, fileas, phone, telefon) "
             u"VALUES (:group, :title, :firstname, :lastname, :fullname, :birthday, :fileas, :phone, :telefon)"_s,
             {{u"group"_s, folder},
              {u"title"_s, u"Frau"_s},
              {u"firstname"_s, firstName},
              {u"lastname"_s, lastName},
              {u"fullname"_s, firstName + u' ' + lastName},
              {u"birthday"_s, birthday.isValid() ? QVariant(birthday) : QVariant()},
              {u"fileas"_s, lastName + u", "_s + firstName},
              {u"phone"_s, phone},
              {u"telefon"_s, u""_s}});
    }

    // Two folders besides the default one, one of them named like it;
    // contacts in each, one in a folder that is gone and one with hardly
    // anything but NULLs; two text blocks; two lists.
    void fillFile()
    {
        FolderStore folders(file());
        // IDs 2 and 3 are asserted because folder 1 is the default folder, named "Kontakte" on the
        // server. "KONTAKTE " differs from that name only in case and a trailing blank.
        ASSERT_EQ(folders.insert(u"KONTAKTE "_s), 2);
        ASSERT_EQ(folders.insert(u"Kunden"_s), 3);
        addContact(3, u"Jörg"_s, u"Müller"_s, QDate(1975, 4, 30), u"+491701111111"_s);
        addContact(3, u"Lena"_s, u"Straße"_s, {}, u"+491702222222"_s);
        // A duplicate of the contact above; a second run must count both as skipped.
        addContact(3, u"Lena"_s, u"Straße"_s, {}, u"+491702222222"_s);
        addContact(2, u"Änne"_s, u"Weiß"_s, QDate(1990, 1, 2), u"+491703333333"_s);
        // Folder 99 does not exist, so the copy must put this contact in the default folder.
        addContact(99, u"Zoë"_s, u"Verloren"_s, {}, u"+491704444444"_s);
        // A contact with only a company and a phone; every other column is NULL.
        exec(file(), u"INSERT INTO kontakte (companyname, phone) VALUES (:name, :phone)"_s,
             {{u"name"_s, u"Bäckerei Süß"_s}, {u"phone"_s, u"+4930555"_s}});
        TextBlockStore blocks(file());
        ASSERT_TRUE(blocks.insert(u"Gruß"_s, u"Viele Grüße\nIhr Team"_s));
        ASSERT_TRUE(blocks.insert(u"Termin"_s, u"Ihr Termin ist morgen um 9 Uhr."_s));
        addList(file(), u"Team"_s, kTeam);
        // No server case uses this name, so this list is copied in every clash case.
        addList(file(), u"Kunden Süd"_s, {{u"Lena Straße"_s, u"+491702222222"_s}});
    }

    // Rows the server has before the copy, so that its numbers differ from
    // the file's.
    void seedServer()
    {
        FolderStore folders(server());
        // The server's folders take IDs 2 and 3 first, so the file's "Kunden", which is 3 in the
        // file, must land at another ID.
        ASSERT_EQ(folders.insert(u"Lieferanten"_s), 2);
        ASSERT_EQ(folders.insert(u"Presse"_s), 3);
        addList(server(), u"Vorstand"_s, {{u"Eva Berg"_s, u"+491709999999"_s}});
    }

    // One "name=n" count per table, to compare a whole server before and after a run.
    QStringList rowCounts()
    {
        QStringList counts;
        for (const QString& table :
             {u"gruppen"_s, u"kontakte"_s, u"textbaustein"_s, u"verteilerliste"_s, u"verteilerlistedaten"_s})
            counts << table + u'=' + sortedRows(server(), u"SELECT Count(*) FROM "_s + table).value(0);
        return counts;
    }

    // Each contact by last name (or company) with the name of its folder on
    // the server; NULL is the default folder.
    QStringList contactsInFolders()
    {
        // Maps folder ID to folder name on the server.
        QHash<QString, QString> folderNames;
        for (const QString& row : sortedRows(server(), u"SELECT ID, groupname FROM gruppen"_s))
            folderNames.insert(row.section(u'|', 0, 0), row.section(u'|', 1));
        QStringList result;
        for (const QString& row : sortedRows(server(), u"SELECT lastname, companyname, [group] FROM kontakte"_s)) {
            const QStringList values = row.split(u'|');
            // A NULL folder is counted as ID 1, the default folder.
            const QString folder = values.at(2) == u"NULL" ? u"1"_s : values.at(2);
            // A contact without a last name is shown by its company.
            result << (values.at(0) == u"NULL" ? values.at(1) : values.at(0)) + u" in "_s
                          + folderNames.value(folder, u"?"_s);
        }
        result.sort();
        return result;
    }

    QStringList membersInLists(DatabaseConnection& connection)
    {
        return sortedRows(connection, u"SELECT verteilerliste.bezeichnung, verteilerlistedaten.fullname, "
                                      u"verteilerlistedaten.phone FROM verteilerliste, verteilerlistedaten "
                                      u"WHERE verteilerlistedaten.verteilerlisteID = verteilerliste.ID"_s);
    }

    // A failed run is reported with lastError, but its empty result is still returned for the test
    // to check.
    std::optional<DatabaseCopyResult> copy()
    {
        DatabaseCopy copy(file(), server());
        std::optional<DatabaseCopyResult> result = copy.run();
        EXPECT_TRUE(result) << copy.lastError().toStdString();
        return result;
    }

    std::unique_ptr<Database> m_server;
};

// The birthdays apart: the file keeps them as text.
const QString kAllContactColumns =
    u"SELECT title, firstname, lastname, fullname, companyname, fileas, phone, telefon, telefax FROM kontakte"_s;

TEST_F(DatabaseCopyTest, copiesEveryKindUnderTheServersOwnNumbers)
{
    seedServer();
    const std::optional<DatabaseCopyResult> result = copy();
    ASSERT_TRUE(result);
    // Only "Kunden" is new. The default folder and "KONTAKTE ", which matches "Kontakte" apart
    // from case and the trailing blank, are skipped.
    EXPECT_EQ(result->folders.copied, 1);
    EXPECT_EQ(result->folders.skipped, 2) << "the default folder and the one named like it";
    // All six contacts are copied, the two alike ones both. The one from folder 99 is also counted
    // in contactsWithoutFolder.
    EXPECT_EQ(result->contacts.copied, 6);
    EXPECT_EQ(result->contactsWithoutFolder, 1);
    EXPECT_EQ(result->textBlocks.copied, 2);
    EXPECT_EQ(result->lists.copied, 2);
    // Three members: two in Team and one in Kunden Süd.
    EXPECT_EQ(result->copiedMembers, 3);
    EXPECT_TRUE(result->conflictingLists.isEmpty());

    // Kunden lands at 4, behind the seeded 2 and 3.
    EXPECT_EQ(sortedRows(server(), u"SELECT ID, groupname FROM gruppen"_s),
              (QStringList {u"1|Kontakte"_s, u"2|Lieferanten"_s, u"3|Presse"_s, u"4|Kunden"_s}));
    // Müller and both Straße contacts follow Kunden. Weiß, from "KONTAKTE ", and Verloren, from
    // the missing folder 99, end up in the default folder.
    EXPECT_EQ(contactsInFolders(),
              (QStringList {u"Bäckerei Süß in Kontakte"_s, u"Müller in Kunden"_s, u"Straße in Kunden"_s,
                            u"Straße in Kunden"_s, u"Verloren in Kontakte"_s, u"Weiß in Kontakte"_s}));
    // Every other column as it was, NULL as NULL.
    EXPECT_EQ(sortedRows(server(), kAllContactColumns), sortedRows(file(), kAllContactColumns));
    // Invalid dates were stored as NULL, so only two contacts have a birthday, and both come
    // across as real dates.
    EXPECT_EQ(sortedRows(server(), u"SELECT firstname, birthday FROM kontakte WHERE birthday IS NOT NULL"_s),
              (QStringList {u"Jörg|1975-04-30"_s, u"Änne|1990-01-02"_s}));
    EXPECT_EQ(sortedRows(server(), u"SELECT bezeichnung, nachricht FROM textbaustein"_s),
              sortedRows(file(), u"SELECT bezeichnung, nachricht FROM textbaustein"_s));
    // The seeded Vorstand list sits untouched beside the copied lists.
    EXPECT_EQ(membersInLists(server()),
              (QStringList {u"Kunden Süd|Lena Straße|+491702222222"_s, u"Team|Jörg Müller|+491701111111"_s,
                            u"Team|Änne Weiß|+491703333333"_s, u"Vorstand|Eva Berg|+491709999999"_s}));
}

TEST_F(DatabaseCopyTest, aSecondRunFindsEverythingThereAndAddsNothing)
{
    ASSERT_TRUE(copy());
    const QStringList counts = rowCounts();
    const std::optional<DatabaseCopyResult> again = copy();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->folders.copied, 0);
    // All three folders are now found, Kunden from the first run included.
    EXPECT_EQ(again->folders.skipped, 3);
    EXPECT_EQ(again->contacts.copied, 0);
    EXPECT_EQ(again->contacts.skipped, 6) << "the two alike contacts both";
    // The former folder-99 contact already has its row on the server, so it is skipped and not
    // counted here.
    EXPECT_EQ(again->contactsWithoutFolder, 0);
    EXPECT_EQ(again->textBlocks.copied, 0);
    EXPECT_EQ(again->textBlocks.skipped, 2);
    EXPECT_EQ(again->lists.copied, 0);
    EXPECT_EQ(again->lists.skipped, 2);
    EXPECT_EQ(again->copiedMembers, 0);
    // No table grew; kontakte holds the six rows the first run left.
    EXPECT_EQ(rowCounts(), counts);
    EXPECT_EQ(counts.value(1), u"kontakte=6"_s);
}

TEST_F(DatabaseCopyTest, aListWhoseNameTheServerUsesIsCopiedOnlyWhenItIsThereWithTheSameMembers)
{
    struct Case
    {
        const char* what;
        QString serverName;
        QList<Member> serverMembers;
        bool conflict;
    };
    // A server list whose name matches "Team" without regard to case counts as the same list only
    // if its members match one for one. Member order and the case of the name do not matter, but a
    // missing, an extra or a doubled member is a conflict.
    const QList<Case> cases {
        {"same members, other case and order", u"team"_s, {kTeam.at(1), kTeam.at(0)}, false},
        {"one member less", u"TEAM"_s, {kTeam.at(0)}, true},
        {"one member more", u"Team"_s, kTeam + QList<Member> {{u"Eva Berg"_s, u"+491709999999"_s}}, true},
        {"the same member twice", u"Team"_s, {kTeam.at(0), kTeam.at(0)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh server database, so no earlier case's lists are there.
        useNewServer();
        addList(server(), c.serverName, c.serverMembers);
        const QStringList before = membersInLists(server());
        const std::optional<DatabaseCopyResult> result = copy();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->lists.copied, 1) << "Kunden Süd";
        // A conflicting Team is neither copied nor counted as skipped; it is reported by name.
        EXPECT_EQ(result->lists.skipped, c.conflict ? 0 : 1);
        EXPECT_EQ(result->conflictingLists, c.conflict ? QStringList {u"Team"_s} : QStringList());
        // In every case the server's own Team stays as it was, and only Kunden Süd is added.
        QStringList expected = before;
        expected << u"Kunden Süd|Lena Straße|+491702222222"_s;
        expected.sort();
        EXPECT_EQ(membersInLists(server()), expected) << "the server's list stays as it was";
    }
}

TEST_F(DatabaseCopyTest, aTextBlockOfAUsedNameWithAnotherTextIsCopiedBesideIt)
{
    // A block with the same name but another text goes in beside the server's block, so the server
    // ends with two blocks named "Gruß".
    ASSERT_TRUE(TextBlockStore(server()).insert(u"Gruß"_s, u"Hallo"_s));
    const std::optional<DatabaseCopyResult> result = copy();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->textBlocks.copied, 2);
    EXPECT_EQ(sortedRows(server(), u"SELECT bezeichnung, nachricht FROM textbaustein"_s),
              (QStringList {u"Gruß|Hallo"_s, u"Gruß|Viele Grüße\nIhr Team"_s,
                            u"Termin|Ihr Termin ist morgen um 9 Uhr."_s}));
}

TEST_F(DatabaseCopyTest, aFailureOnTheLastTableLeavesNothingOfTheCopyOnTheServer)
{
    seedServer();
    // A plpgsql trigger makes every insert into verteilerlistedaten raise an exception, so the
    // copy fails on the member rows.
    ASSERT_TRUE(server().execNative(u"CREATE FUNCTION refuse_members() RETURNS trigger LANGUAGE plpgsql AS "
                                    u"$$ BEGIN RAISE EXCEPTION 'Empfänger abgelehnt'; END $$"_s))
        << server().lastError().toStdString();
    ASSERT_TRUE(server().execNative(u"CREATE TRIGGER refuse_members BEFORE INSERT ON verteilerlistedaten "
                                    u"FOR EACH ROW EXECUTE FUNCTION refuse_members()"_s))
        << server().lastError().toStdString();
    const QStringList counts = rowCounts();
    const QStringList folders = sortedRows(server(), u"SELECT ID, groupname FROM gruppen"_s);

    DatabaseCopy copy(file(), server());
    EXPECT_FALSE(copy.run());
    // The error names the failed step and carries the server's own message.
    EXPECT_TRUE(copy.lastError().startsWith(u"Die Verteilerlisten konnten nicht kopiert werden: "_s))
        << copy.lastError().toStdString();
    EXPECT_TRUE(copy.lastError().contains(u"Empfänger abgelehnt"_s)) << copy.lastError().toStdString();
    // The counts and folder IDs are as before the run, so rows written into other tables during
    // the run were undone too.
    EXPECT_EQ(rowCounts(), counts);
    EXPECT_EQ(sortedRows(server(), u"SELECT ID, groupname FROM gruppen"_s), folders);
}

} // namespace
