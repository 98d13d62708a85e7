/*
 * Runs the stores for own contacts, folders, text blocks and distribution lists once per engine,
 * through BothEnginesFixture and the instantiation at the end. Each test writes through a store's
 * methods and checks either the store's own reads or raw rows from rows(), which go through a
 * FileProbe on the database and not through the store. Stores report failure as an empty optional
 * or false, with the reason in lastError(). A lookup that finds nothing returns empty with no
 * error.
 */
#include "BothEngines.h"
#include "database/DistributionListMemberStore.h"
#include "database/DistributionListStore.h"
#include "database/FolderStore.h"
#include "database/OwnContactStore.h"
#include "database/TextBlockStore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every store test runs on the embedded file and on a server.
class StoresTest : public BothEnginesFixture
{
protected:
    // Calls DatabaseFixture::SetUp() directly, then startDatabase() brings up the database the
    // tests use.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        startDatabase();
    }

    DatabaseConnection& connection() { return m_database->connection(); }
    // Each result row comes back as one string with its columns joined by '|', as in "1|Kontakte"
    // further down.
    QStringList rows(const QString& jet) { return FileProbe(*m_database).rows(jet); }
};

} // namespace

// Covers a round trip of every field, readAll()'s per-row getters against the same values, update,
// both kinds of remove, and the 60-character limit on fileAs.
TEST_P(StoresTest, ownContacts_roundTripEveryColumnAndReadAllByPosition)
{
    OwnContactStore store(connection());
    // Fields in order: id, folder, salutation, first and last name, company, birthday, mobile,
    // business phone, fax and fileAs. Folder 0 is stored as NULL, as the raw check below shows.
    OwnContactRecord anna {0,           0,          u"Frau"_s,         u"Anna"_s,
                           u"Zander"_s, u"ACME"_s,  QDate(1970, 3, 4), u"0171"_s,
                           u"030 1"_s,  u"030 2"_s, u"Zander, Anna"_s};
    const std::optional<qint32> annaId = store.insert(anna);
    ASSERT_TRUE(annaId) << store.lastError().toStdString();
    anna.id = *annaId;
    EXPECT_EQ(rows(u"SELECT [group] FROM kontakte"_s), QStringList {QString()}) << "folder 1 or less stays NULL";

    OwnContactRecord bert {0, 7, {}, u"Bert"_s, u"Adler"_s, {}, {}, u"0172"_s, {}, {}, u"Adler, Bert"_s};
    // insertCopy() takes the folder separately. For bert, 7 is kept. For carl, 0 reads back as
    // folder 1, the same as anna's NULL.
    const std::optional<qint32> bertId = store.insertCopy(bert, 7);
    ASSERT_TRUE(bertId);
    OwnContactRecord carl {0, 0, {}, u"Carl"_s, u"Berg"_s, {}, {}, u"0173"_s, {}, {}, u"Berg, Carl"_s};
    const std::optional<qint32> carlId = store.insertCopy(carl, 0);
    ASSERT_TRUE(carlId);

    const std::optional<OwnContactRecord> read = store.byId(anna.id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->salutation, anna.salutation);
    EXPECT_EQ(read->companyName, anna.companyName);
    EXPECT_EQ(read->birthday, anna.birthday);
    EXPECT_EQ(read->businessPhone, anna.businessPhone);
    EXPECT_EQ(read->fax, anna.fax);
    EXPECT_EQ(read->fileAs, anna.fileAs);

    // Every column of every row, each where readAll() names it.
    QStringList all;
    // readAll() calls the lambda once per row. The joined strings are sorted afterwards so the
    // check does not depend on the order of the calls.
    ASSERT_TRUE(store.readAll([&all](const OwnContactRow& row) {
        all << QStringList {QString::number(row.id()),
                            QString::number(row.folderId()),
                            row.salutation().toString(),
                            row.firstName().toString(),
                            row.lastName().toString(),
                            row.companyName().toString(),
                            row.birthday().toString(Qt::ISODate),
                            row.mobile().toString(),
                            row.businessPhone().toString(),
                            row.fax().toString(),
                            row.fileAs().toString(),
                            row.lastNameIsNull() ? u"NULL"_s : u"text"_s}
                   .join(u'|');
    })) << store.lastError().toStdString();
    all.sort();
    // A NULL [group] reads as folder 1, and an empty birthday reads as 1899-12-30.
    EXPECT_EQ(all, (QStringList {QString::number(anna.id)
                                     + u"|1|Frau|Anna|Zander|ACME|1970-03-04|0171|030 1|030 2|Zander, Anna|text"_s,
                                 QString::number(*bertId) + u"|7||Bert|Adler||1899-12-30|0172|||Adler, Bert|text"_s,
                                 QString::number(*carlId) + u"|1||Carl|Berg||1899-12-30|0173|||Berg, Carl|text"_s}))
        << "NULL files in the default folder; a copy without birthday stores the zero date";
    EXPECT_EQ(store.count(), 3);

    anna.mobile = u"0160"_s;
    ASSERT_TRUE(store.update(anna));
    EXPECT_EQ(store.byId(anna.id)->mobile, u"0160"_s);
    // removeInFolder(7) removes bert, then remove() removes anna, which leaves only carl.
    ASSERT_TRUE(store.removeInFolder(7));
    ASSERT_TRUE(store.remove(anna.id));
    EXPECT_FALSE(store.byId(anna.id));
    // A lookup that finds nothing leaves lastError() empty, so callers can tell a missing row from
    // a failure.
    EXPECT_TRUE(store.lastError().isEmpty()) << "a missing row is no error";
    EXPECT_EQ(rows(u"SELECT lastname FROM kontakte"_s), QStringList {u"Berg"_s});

    OwnContactRecord tooLong = carl;
    // 61 characters is one over fileAs's limit. SQLite reports a CHECK constraint and the server
    // reports a value too long, so either message is accepted.
    tooLong.fileAs = QString(61, u'x');
    EXPECT_FALSE(store.insert(tooLong));
    EXPECT_TRUE(store.lastError().contains(u"CHECK constraint failed"_s)
                || store.lastError().contains(u"value too long"_s))
        << store.lastError().toStdString();
    // The failed insert leaves carl as the only row.
    EXPECT_EQ(store.count(), 1);
}

// Rows written by other tools or older files, read by position the way
// the named reads take them.
TEST_P(StoresTest, ownContacts_readAllTakesValuesOfOtherKindsAsTheNamedReadDoes)
{
    // Skipped on the server engine, which keeps each column to its declared type and so cannot
    // hold these values.
    if (GetParam() == Engine::Postgres)
        GTEST_SKIP() << "a server keeps every column to its type";
    FileProbe probe(m_database->filePath());
    // Written past the store: a text in [group], blobs in title and firstname, a NULL lastname and
    // a day count in birthday.
    ASSERT_EQ(probe.exec(u"INSERT INTO kontakte ([group], title, firstname, lastname, birthday, fileas) "
                         "VALUES ('Kunden', X'4865727220C3A4', X'48616E73', NULL, 45000.75, 'Hans')"_s),
              QString());
    OwnContactStore store(connection());
    QStringList read;
    ASSERT_TRUE(store.readAll([&read](const OwnContactRow& row) {
        read << QString::number(row.folderId()) << row.salutation().toString() << row.firstName().toString()
             << row.lastName().toString() << (row.lastNameIsNull() ? u"NULL"_s : u"text"_s)
             << row.birthday().toString(Qt::ISODate) << row.fileAs().toString();
    }));
    // Text in [group] gives folder 0, while NULL gives 1. The blobs read as UTF-8. The NULL last
    // name reads as a null string with lastNameIsNull(). 45000.75 keeps only its date, 15 March
    // 2023.
    EXPECT_EQ(read, (QStringList {u"0"_s, u"Herr ä"_s, u"Hans"_s, QString(), u"NULL"_s, u"2023-03-15"_s, u"Hans"_s}))
        << "a text in [group] names no folder; blobs read as UTF-8; a day number is a date of older files";
}

// list() leaves out folder 1 and sorts by name. remove(1) returns true, but the default folder
// stays, while the other removed folder is gone.
TEST_P(StoresTest, folders_listOnlyTheOwnOnesByNameAndNeverDeleteTheDefaultFolder)
{
    FolderStore store(connection());
    const std::optional<qint32> kunden = store.insert(u"Kunden"_s);
    const std::optional<qint32> alt = store.insert(u"Alt"_s);
    ASSERT_TRUE(kunden && alt);
    ASSERT_TRUE(store.rename(*alt, u"Archiv"_s));

    const auto folders = store.list();
    ASSERT_TRUE(folders);
    ASSERT_EQ(folders->size(), 2);
    EXPECT_EQ(folders->at(0).name, u"Archiv"_s);
    EXPECT_EQ(folders->at(1).name, u"Kunden"_s);
    // byId() still finds folder 1, named Kontakte, even though list() leaves it out.
    EXPECT_EQ(store.byId(1)->name, u"Kontakte"_s);

    ASSERT_TRUE(store.remove(1));
    ASSERT_TRUE(store.remove(*kunden));
    EXPECT_EQ(rows(u"SELECT ID, groupname FROM gruppen ORDER BY ID"_s),
              (QStringList {u"1|Kontakte"_s, QString::number(*alt) + u"|Archiv"_s}));
}

// The contacts' order is made in memory (OwnContactDirectory, tested with
// the contacts); the folders' is SQLite's.
TEST_P(StoresTest, folders_sortGermanWithoutRegardToCase)
{
    // German order without regard to case: Ä sorts as A, so Ämter comes before the lower-case
    // arbeit, which comes before Leer.
    FolderStore folders(connection());
    for (const QString& name : {u"Zulieferer"_s, u"arbeit"_s, u"Leer"_s, u"Ämter"_s})
        ASSERT_TRUE(folders.insert(name)) << folders.lastError().toStdString();

    QStringList folderNames;
    // value_or() turns a failed list() into an empty list, so a failure shows as a mismatch below
    // instead of a read from an empty optional.
    for (const FolderRecord& folder : folders.list().value_or(QList<FolderRecord>()))
        folderNames << folder.name;
    EXPECT_EQ(folderNames, (QStringList {u"Ämter"_s, u"arbeit"_s, u"Leer"_s, u"Zulieferer"_s}));
}

// list() sorts by name, so Absage comes before Gruß. updateText() stores text containing a colon
// as it is.
TEST_P(StoresTest, textBlocks_listByNameUpdateTextAndRemove)
{
    TextBlockStore store(connection());
    const std::optional<qint32> gruss = store.insert(u"Gruß"_s, u"Hallo"_s);
    ASSERT_TRUE(gruss);
    ASSERT_TRUE(store.insert(u"Absage"_s, u"Leider"_s));
    ASSERT_TRUE(store.updateText(*gruss, u"Hallo :vorname"_s));

    auto blocks = store.list();
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 2);
    EXPECT_EQ(blocks->at(0).name, u"Absage"_s);
    EXPECT_EQ(blocks->at(1).text, u"Hallo :vorname"_s) << "a colon in a value is no parameter";

    ASSERT_TRUE(store.remove(*gruss));
    blocks = store.list();
    ASSERT_TRUE(blocks);
    EXPECT_EQ(blocks->size(), 1);
}

// summaries() names only lists that have members, with their count. idByName() ignores case,
// umlaut included, and gives 0 for an unknown name. removeAll() followed by remove() clears the
// team list from both tables.
TEST_P(StoresTest, distributionLists_countMembersFindNamesWithoutCaseAndRemove)
{
    DistributionListStore lists(connection());
    DistributionListMemberStore members(connection());
    const std::optional<qint32> team = lists.insert(u"Team Süd"_s);
    const std::optional<qint32> empty = lists.insert(u"Leer"_s);
    ASSERT_TRUE(team && empty);
    ASSERT_TRUE(members.insert(*team, u"Anna"_s, u"0171"_s));
    ASSERT_TRUE(members.insert(*team, u"Bert"_s, u"0172"_s));

    const auto summaries = lists.summaries();
    ASSERT_TRUE(summaries) << lists.lastError().toStdString();
    ASSERT_EQ(summaries->size(), 1) << "a list without members does not appear";
    EXPECT_EQ(summaries->at(0).name, u"Team Süd"_s);
    EXPECT_EQ(summaries->at(0).memberCount, 2);

    EXPECT_EQ(lists.idByName(u"TEAM SÜD"_s), *team);
    EXPECT_EQ(lists.idByName(u"Nord"_s), 0);

    const auto read = members.members(*team);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2);
    // Bert was inserted second and is read second.
    EXPECT_EQ(read->at(1).fullName, u"Bert"_s);
    EXPECT_EQ(read->at(1).phone, u"0172"_s);

    ASSERT_TRUE(members.removeAll(*team));
    ASSERT_TRUE(lists.remove(*team));
    // Both tables are checked raw: no member rows are left, and only the empty list remains.
    EXPECT_EQ(rows(u"SELECT Count(*) FROM verteilerlistedaten"_s), QStringList {u"0"_s});
    EXPECT_EQ(rows(u"SELECT bezeichnung FROM verteilerliste"_s), QStringList {u"Leer"_s});
}

// The connection is closed before the stores exist. Every read fails, and each store reports the
// same fixed message.
TEST_P(StoresTest, closedConnection_failsEveryStoreWithAnError)
{
    connection().close();
    OwnContactStore contacts(connection());
    FolderStore folders(connection());
    TextBlockStore blocks(connection());
    DistributionListStore lists(connection());
    EXPECT_FALSE(contacts.readAll([](const OwnContactRow&) {}));
    // count() comes back as an empty optional, not as 0.
    EXPECT_FALSE(contacts.count());
    EXPECT_FALSE(folders.list());
    EXPECT_FALSE(blocks.list());
    EXPECT_FALSE(lists.summaries());
    for (const QString& error : {contacts.lastError(), folders.lastError(), blocks.lastError(), lists.lastError()})
        EXPECT_EQ(error, u"Die Verbindung zur Datenbank ist nicht geöffnet"_s);
}

// Instantiates StoresTest once for each engine.
TAVRIN_ON_BOTH_ENGINES(StoresTest);
