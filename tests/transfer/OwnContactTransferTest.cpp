/*
 * Tests OwnContactTransfer on both database engines through BothEnginesFixture, together with
 * ContactExport's vCard and CSV writers. OwnContactTransfer stores an import plan into a contact
 * folder, checks a plan against a folder and lists a folder's contacts. SetUp starts the database
 * before it creates the transfer object that every test uses. contactsIn flattens a folder's
 * contacts into pipe-joined lines, so stored and re-imported folders can be compared. The tests
 * cover repeated imports, a failing insert, a folder deleted from another workstation, and exports
 * read back in.
 */
#include "transfer/OwnContactTransfer.h"

#include "base/PhoneNumber.h"
#include "contacts/ContactDate.h"
#include "contacts/OwnContacts.h"
#include "database/BothEngines.h"
#include "database/FolderStore.h"
#include "transfer/ContactExport.h"
#include "transfer/ContactImportPlan.h"

using namespace Qt::StringLiterals;

namespace {

// Import and export on the embedded file and on a server alike.
class OwnContactTransferTest : public BothEnginesFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        startDatabase();
        // startDatabase may skip the test for an engine that is not available, or fail fatally; in
        // both cases no transfer object is made and m_transfer stays null.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_transfer = std::make_unique<OwnContactTransfer>(*m_database);
    }

    qint32 addFolder(const QString& name)
    {
        FolderStore folders(m_database->connection());
        // value_or(0) turns a failed insert into folder ID 0; the first test also expects a new ID
        // above 1.
        return folders.insert(name).value_or(0);
    }

    static ContactImportPlan planOf(const QByteArray& bytes)
    {
        QString problem;
        std::optional<ContactImportPlan> plan = ContactImportPlan::read(bytes, &problem);
        EXPECT_TRUE(plan) << problem.toStdString();
        // A refused file is recorded as a failure and an empty plan is returned, so the caller can
        // go on without a crash.
        return plan.value_or(ContactImportPlan());
    }

    static ContactImportPlan fixturePlan(const QString& name)
    {
        return planOf(readFile(QStringLiteral(TAVRIN_TEST_DATA_DIR "/transfer/") + name));
    }

    // AsStored compares numbers as typed. Comparable passes each number through
    // PhoneNumber::comparable, so formatting added by an export makes no difference.
    enum class Numbers { AsStored, Comparable };

    // The contacts of a folder without their IDs and folder, in the order stored.
    QStringList contactsIn(qint32 folder, Numbers numbers = Numbers::AsStored)
    {
        const auto number = [numbers](const QString& text) {
            return numbers == Numbers::AsStored ? text : PhoneNumber::comparable(text);
        };
        QStringList lines;
        // A failed query yields no lines, which the comparisons then report as missing contacts.
        for (const OwnContactRecord& c : m_transfer->contacts(folder).value_or(QList<OwnContactRecord>())) {
            lines << QStringList {c.fileAs,
                                  c.salutation,
                                  c.firstName,
                                  c.lastName,
                                  c.companyName,
                                  number(c.mobile),
                                  number(c.businessPhone),
                                  number(c.fax),
                                  ContactDate(OwnContacts::birthdayFromRecord(c.birthday)).toText()}
                         .join(u'|');
        }
        return lines;
    }

    std::unique_ptr<OwnContactTransfer> m_transfer;
};

TEST_P(OwnContactTransferTest, importingTheSameFileTwiceAddsNothingTheSecondTime)
{
    const qint32 folder = addFolder(u"Kunden"_s);
    ASSERT_GT(folder, 1);
    // folderId finds the folder despite surrounding spaces and different case, and gives 0 for a
    // name that has no folder.
    EXPECT_EQ(m_transfer->folderId(u" kunden "_s), folder);
    EXPECT_EQ(m_transfer->folderId(u"Lieferanten"_s), 0);

    ContactImportPlan first = fixturePlan(u"office-de.csv"_s);
    ASSERT_TRUE(m_transfer->store(first, folder)) << m_transfer->lastError().toStdString();
    const QStringList stored = contactsIn(folder);
    EXPECT_EQ(stored.size(), first.acceptedCount());
    EXPECT_GT(stored.size(), 0);
    // Nothing lands in the default folder when another folder was named.
    EXPECT_TRUE(contactsIn(OwnContactTransfer::kDefaultFolder).isEmpty());

    ContactImportPlan second = fixturePlan(u"office-de.csv"_s);
    ASSERT_TRUE(m_transfer->store(second, folder)) << m_transfer->lastError().toStdString();
    // store updates the plan it is given: on the second import every row is found present, so
    // acceptedCount drops to 0.
    EXPECT_EQ(second.acceptedCount(), 0);
    EXPECT_EQ(contactsIn(folder), stored);

    // Another folder is another address book: there they are new.
    ContactImportPlan elsewhere = fixturePlan(u"office-de.csv"_s);
    // check alone, without storing, marks the rows against the default folder, where none of them
    // are present.
    ASSERT_TRUE(m_transfer->check(elsewhere, OwnContactTransfer::kDefaultFolder));
    EXPECT_EQ(elsewhere.acceptedCount(), first.acceptedCount());
}

TEST_P(OwnContactTransferTest, aFailingInsertStoresNoneOfTheRows)
{
    FileProbe probe(*m_database);
    // A trigger on kontakte that aborts the insert whose phone is '0170 3333', the number of
    // office-de's last accepted row. SQLite raises inside the trigger, while PostgreSQL needs a
    // plpgsql function for it.
    const QString trigger =
        GetParam() == Engine::Sqlite
            ? u"CREATE TRIGGER refuse BEFORE INSERT ON kontakte WHEN NEW.phone = '0170 3333' "
              u"BEGIN SELECT RAISE(ABORT, 'injected failure'); END"_s
            : u"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.phone = '0170 3333' THEN "
              u"RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql; "
              u"CREATE TRIGGER refuse BEFORE INSERT ON kontakte FOR EACH ROW EXECUTE FUNCTION refuse()"_s;
    ASSERT_TRUE(probe.connection().execNative(trigger)) << probe.connection().lastError().toStdString();
    ContactImportPlan plan = fixturePlan(u"office-de.csv"_s);
    EXPECT_FALSE(m_transfer->store(plan, OwnContactTransfer::kDefaultFolder));
    EXPECT_TRUE(m_transfer->lastError().contains(u"injected failure"_s)) << m_transfer->lastError().toStdString();
    // The rows before the refused one had been inserted by the same store, so an empty folder
    // means they were undone as well.
    EXPECT_TRUE(contactsIn(OwnContactTransfer::kDefaultFolder).isEmpty());
}

TEST_P(OwnContactTransferTest, anImportIntoAFolderDeletedElsewhereStoresNothing)
{
    const qint32 folder = addFolder(u"Kunden"_s);
    RecordingPrompts prompts;
    // A second Database standing for another workstation removes the folder without m_transfer
    // knowing.
    std::unique_ptr<Database> other = otherWorkstation(prompts);
    ASSERT_TRUE(other->open());
    ASSERT_TRUE(FolderStore(other->connection()).remove(folder));

    ContactImportPlan plan = fixturePlan(u"office-de.csv"_s);
    EXPECT_FALSE(m_transfer->store(plan, folder));
    EXPECT_EQ(m_transfer->lastError(), u"Der Ordner wurde inzwischen an einem anderen Arbeitsplatz gelöscht."_s);
    // All of kontakte is counted, not just the folder, so no row may exist under the vanished
    // folder ID.
    EXPECT_EQ(FileProbe(*m_database).rows(u"SELECT COUNT(*) FROM kontakte"_s), QStringList {u"0"_s})
        << "no contacts without their folder";
}

TEST_P(OwnContactTransferTest, anExportImportedAgainGivesTheSameContacts)
{
    for (const QString& file :
         {u"office-de.csv"_s, u"office-en.csv"_s, u"webmail.csv"_s, u"mailclient.csv"_s, u"cards.vcf"_s}) {
        ContactImportPlan plan = fixturePlan(file);
        ASSERT_TRUE(m_transfer->store(plan, OwnContactTransfer::kDefaultFolder)) << file.toStdString();
    }
    // Numbers of digits only, as the contact dialog stores what was typed.
    ContactImportPlan typed = planOf("Vorname;Nachname;Mobiltelefon;Fax gesch\xE4"
                                     "ftlich;Telefon gesch\xE4"
                                     "ftlich\n"
                                     "Tina;Tipp;01711234567;+4922812345;004930123456\n");
    ASSERT_TRUE(m_transfer->store(typed, OwnContactTransfer::kDefaultFolder));
    ASSERT_EQ(typed.acceptedCount(), 1);

    const QList<OwnContactRecord> contacts = m_transfer->contacts(OwnContactTransfer::kDefaultFolder).value();
    const struct
    {
        QString name;
        QByteArray bytes;
        Numbers numbers; // the CSV groups numbers of digits only for spreadsheets
    } exports[] = {
        {u"vCard"_s, ContactExport::toVCard(contacts), Numbers::AsStored},
        {u"CSV"_s, ContactExport::toCsv(contacts), Numbers::Comparable},
    };
    // Each export is imported into a fresh folder named after it and must give the default
    // folder's contacts line for line. Importing it again into that folder must then find every
    // row present.
    for (const auto& [name, bytes, numbers] : exports) {
        const QStringList original = contactsIn(OwnContactTransfer::kDefaultFolder, numbers);
        const qint32 folder = addFolder(name);
        ContactImportPlan plan = planOf(bytes);
        ASSERT_TRUE(m_transfer->store(plan, folder)) << name.toStdString();
        EXPECT_EQ(plan.acceptedCount(), original.size()) << name.toStdString();
        EXPECT_EQ(contactsIn(folder, numbers), original) << name.toStdString();

        // Imported once more into the same folder, it is recognised.
        ContactImportPlan again = planOf(bytes);
        ASSERT_TRUE(m_transfer->check(again, folder));
        EXPECT_EQ(again.acceptedCount(), 0) << name.toStdString();
    }
}

TEST_P(OwnContactTransferTest, vCardExportFoldsLongLinesBetweenCharacters)
{
    OwnContactRecord contact;
    contact.lastName = QString(60, u'ä');
    contact.firstName = u"Jörg; \\ der, Zweite"_s;
    contact.companyName = u"Ölmühle "_s + QString(50, u'€');
    contact.fileAs = contact.lastName;
    contact.mobile = u"0171 1"_s;
    const QByteArray card = ContactExport::toVCard({contact});
    for (const QByteArray& line : card.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.toStdString(); // 75 octets and the CR
        // Decoding and re-encoding changes a line only if it starts or ends inside a multi-byte
        // UTF-8 sequence.
        EXPECT_TRUE(QString::fromUtf8(line).toUtf8() == line) << "a character split by a fold";
    }
    ContactImportPlan plan = planOf(card);
    ASSERT_EQ(plan.rows().size(), 1);
    const OwnContactRecord& read = plan.rows().constFirst().contact.record;
    EXPECT_EQ(read.lastName, contact.lastName);
    EXPECT_EQ(read.firstName, contact.firstName);
    EXPECT_EQ(read.companyName, contact.companyName);
    EXPECT_EQ(read.mobile, contact.mobile);
}

TEST(ContactExportTest, numbersOfDigitsOnlyAreWrittenAsTextForSpreadsheets)
{
    // A number of bare digits gains one space after its leading prefix: an area prefix such as
    // 0171, 030 or 0228, or a country code of one to three digits after + or 00. Numbers already
    // spaced or containing a slash, numbers without a leading 0 or +, a lone prefix and empty text
    // pass unchanged.
    const std::pair<QString, QString> cases[] = {
        {u"01711234567"_s, u"0171 1234567"_s},
        {u"0301234567"_s, u"030 1234567"_s},
        {u"02281234"_s, u"0228 1234"_s},
        {u"+491711234567"_s, u"+49 1711234567"_s},
        {u"+12125550100"_s, u"+1 2125550100"_s},
        {u"+3531234567"_s, u"+353 1234567"_s},
        {u"00491711234567"_s, u"0049 1711234567"_s},
        {u"0171 1234567"_s, u"0171 1234567"_s},
        {u"089/12345"_s, u"089/12345"_s},
        {u"1711234567"_s, u"1711234567"_s},
        {u"0171"_s, u"0171"_s},
        {QString(), QString()},
    };
    for (const auto& [stored, written] : cases) {
        EXPECT_EQ(ContactExport::numberAsSpreadsheetText(stored), written) << stored.toStdString();
        // What is written must compare equal to the stored number, so the added space never
        // changes the number itself.
        EXPECT_EQ(PhoneNumber::comparable(written), PhoneNumber::comparable(stored));
    }
}

TEST_P(OwnContactTransferTest, csvExportKeepsNumbersAsQuotedText)
{
    OwnContactRecord contact;
    contact.firstName = u"Jürgen"_s;
    contact.lastName = u"Müller"_s;
    contact.mobile = u"+49 171 1"_s;
    contact.fax = u"0228 \"3\""_s;
    const QByteArray csv = ContactExport::toCsv({contact});
    // The CSV begins with a UTF-8 byte order mark and quotes every header field, with ';' between
    // fields.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF\"Anrede\";\"Vorname\";\"Nachname\";\"Firma\";"));
    EXPECT_TRUE(csv.contains(";\"+49 171 1\";")) << csv.toStdString();
    // Quotes inside a value are doubled within the quoted field.
    EXPECT_TRUE(csv.contains(";\"0228 \"\"3\"\"\";")) << csv.toStdString();
    // An empty birthday is written as 0.0.00, which parseDate reads back as no date.
    EXPECT_TRUE(csv.contains(";\"0.0.00\";")) << csv.toStdString();
    // Numbers are written as plain quoted text, never in the ="..." form.
    EXPECT_FALSE(csv.contains("=\""));
}

TAVRIN_ON_BOTH_ENGINES(OwnContactTransferTest);

} // namespace
