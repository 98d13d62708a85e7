#include "transfer/OwnContactTransfer.h"

#include "contacts/ContactDate.h"
#include "contacts/OwnContacts.h"
#include "database/DatabaseTestKit.h"
#include "database/FolderStore.h"
#include "transfer/ContactExport.h"
#include "transfer/ContactImportPlan.h"

using namespace Qt::StringLiterals;

namespace {

class OwnContactTransferTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        Database& db = start();
        ASSERT_TRUE(db.initialize(QString())) << db.lastError().toStdString();
        ASSERT_TRUE(db.open());
        m_transfer = std::make_unique<OwnContactTransfer>(db);
    }

    qint32 addFolder(const QString& name)
    {
        FolderStore folders(m_database->connection());
        return folders.insert(name).value_or(0);
    }

    static ContactImportPlan planOf(const QByteArray& bytes)
    {
        QString problem;
        std::optional<ContactImportPlan> plan = ContactImportPlan::read(bytes, &problem);
        EXPECT_TRUE(plan) << problem.toStdString();
        return plan.value_or(ContactImportPlan());
    }

    static ContactImportPlan fixturePlan(const QString& name)
    {
        return planOf(readFile(QStringLiteral(TAVRIN_TEST_DATA_DIR "/transfer/") + name));
    }

    // The contacts of a folder without their IDs and folder, in the order stored.
    QStringList contactsIn(qint32 folder)
    {
        QStringList lines;
        for (const OwnContactRecord& c : m_transfer->contacts(folder).value_or(QList<OwnContactRecord>())) {
            lines << QStringList {c.fileAs,
                                  c.salutation,
                                  c.firstName,
                                  c.lastName,
                                  c.companyName,
                                  c.mobile,
                                  c.businessPhone,
                                  c.fax,
                                  ContactDate(OwnContacts::birthdayFromRecord(c.birthday)).toText()}
                         .join(u'|');
        }
        return lines;
    }

    std::unique_ptr<OwnContactTransfer> m_transfer;
};

TEST_F(OwnContactTransferTest, importingTheSameFileTwiceAddsNothingTheSecondTime)
{
    const qint32 folder = addFolder(u"Kunden"_s);
    ASSERT_GT(folder, 1);
    EXPECT_EQ(m_transfer->folderId(u" kunden "_s), folder);
    EXPECT_EQ(m_transfer->folderId(u"Lieferanten"_s), 0);

    ContactImportPlan first = fixturePlan(u"office-de.csv"_s);
    ASSERT_TRUE(m_transfer->store(first, folder)) << m_transfer->lastError().toStdString();
    const QStringList stored = contactsIn(folder);
    EXPECT_EQ(stored.size(), first.acceptedCount());
    EXPECT_GT(stored.size(), 0);
    EXPECT_TRUE(contactsIn(OwnContactTransfer::kDefaultFolder).isEmpty());

    ContactImportPlan second = fixturePlan(u"office-de.csv"_s);
    ASSERT_TRUE(m_transfer->store(second, folder)) << m_transfer->lastError().toStdString();
    EXPECT_EQ(second.acceptedCount(), 0);
    EXPECT_EQ(contactsIn(folder), stored);

    // Another folder is another address book: there they are new.
    ContactImportPlan elsewhere = fixturePlan(u"office-de.csv"_s);
    ASSERT_TRUE(m_transfer->check(elsewhere, OwnContactTransfer::kDefaultFolder));
    EXPECT_EQ(elsewhere.acceptedCount(), first.acceptedCount());
}

TEST_F(OwnContactTransferTest, aFailingInsertStoresNoneOfTheRows)
{
    FileProbe probe(m_database->filePath());
    ASSERT_EQ(probe.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON kontakte WHEN NEW.phone = '0170 3333' "
                         u"BEGIN SELECT RAISE(ABORT, 'injected failure'); END"_s),
              QString());
    ContactImportPlan plan = fixturePlan(u"office-de.csv"_s);
    EXPECT_FALSE(m_transfer->store(plan, OwnContactTransfer::kDefaultFolder));
    EXPECT_TRUE(m_transfer->lastError().contains(u"injected failure"_s)) << m_transfer->lastError().toStdString();
    EXPECT_TRUE(contactsIn(OwnContactTransfer::kDefaultFolder).isEmpty());
}

TEST_F(OwnContactTransferTest, anExportImportedAgainGivesTheSameContacts)
{
    for (const QString& file :
         {u"office-de.csv"_s, u"office-en.csv"_s, u"webmail.csv"_s, u"mailclient.csv"_s, u"cards.vcf"_s}) {
        ContactImportPlan plan = fixturePlan(file);
        ASSERT_TRUE(m_transfer->store(plan, OwnContactTransfer::kDefaultFolder)) << file.toStdString();
    }
    const QStringList original = contactsIn(OwnContactTransfer::kDefaultFolder);
    const QList<OwnContactRecord> contacts = m_transfer->contacts(OwnContactTransfer::kDefaultFolder).value();

    const std::pair<QString, QByteArray> exports[] = {
        {u"vCard"_s, ContactExport::toVCard(contacts)},
        {u"CSV"_s, ContactExport::toCsv(contacts)},
    };
    for (const auto& [name, bytes] : exports) {
        const qint32 folder = addFolder(name);
        ContactImportPlan plan = planOf(bytes);
        ASSERT_TRUE(m_transfer->store(plan, folder)) << name.toStdString();
        EXPECT_EQ(plan.acceptedCount(), original.size()) << name.toStdString();
        EXPECT_EQ(contactsIn(folder), original) << name.toStdString();
    }
}

TEST_F(OwnContactTransferTest, vCardExportFoldsLongLinesBetweenCharacters)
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

TEST_F(OwnContactTransferTest, csvExportKeepsNumbersAsQuotedText)
{
    OwnContactRecord contact;
    contact.firstName = u"Jürgen"_s;
    contact.lastName = u"Müller"_s;
    contact.mobile = u"+49 171 1"_s;
    contact.fax = u"0228 \"3\""_s;
    const QByteArray csv = ContactExport::toCsv({contact});
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF\"Anrede\";\"Vorname\";\"Nachname\";\"Firma\";"));
    EXPECT_TRUE(csv.contains(";\"+49 171 1\";")) << csv.toStdString();
    EXPECT_TRUE(csv.contains(";\"0228 \"\"3\"\"\";")) << csv.toStdString();
    EXPECT_TRUE(csv.contains(";\"0.0.00\";")) << csv.toStdString();
    EXPECT_FALSE(csv.contains("=\""));
}

} // namespace
