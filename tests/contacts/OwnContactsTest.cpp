#include "contacts/OwnContacts.h"

#include "contacts/ContactTreeModel.h"
#include "contacts/ContactTreeText.h"
#include "contacts/OwnContactCommands.h"
#include "database/DatabaseTestKit.h"
#include "notify/StatusPanels.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

namespace {

class OwnContactsTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        Database& db = start();
        ASSERT_TRUE(db.initialize(QString())) << db.lastError().toStdString();
        ASSERT_TRUE(db.open());
        m_own = std::make_unique<OwnContacts>(db, m_tree);
    }

    QString exec(const QStringList& sql, const QList<std::pair<QString, QVariant>>& params = {}, QVariant* id = nullptr)
    {
        SqlStatement statement(m_database->connection(), sql);
        for (const auto& [name, value] : params)
            statement.bind(name, value);
        if (!statement.exec())
            return statement.lastError();
        if (id)
            *id = statement.lastInsertId();
        return {};
    }

    qint32 addFolder(const QString& name)
    {
        QVariant id;
        EXPECT_EQ(exec({u"INSERT INTO gruppen (groupname) VALUES (:n)"_s}, {{u"n"_s, name}}, &id), QString());
        return id.toInt();
    }

    qint32 addContact(const QString& fileas, const QVariant& group, const QString& phone = u"0171 1"_s,
                      const QVariant& birthday = QVariant(), const QString& lastname = QString())
    {
        QVariant id;
        EXPECT_EQ(exec({u"INSERT INTO kontakte ([group],fileas,lastname,phone,birthday)"_s,
                        u"VALUES (:g,:f,:l,:p,:b)"_s},
                       {{u"g"_s, group},
                        {u"f"_s, fileas},
                        {u"l"_s, lastname.isEmpty() ? fileas : lastname},
                        {u"p"_s, phone},
                        {u"b"_s, birthday}},
                       &id),
                  QString());
        return id.toInt();
    }

    QStringList rows(const QString& jet)
    {
        FileProbe probe(m_database->filePath());
        return probe.rows(jet);
    }

    ContactNode* ownRoot() const { return m_tree.topLevelRoot(ContactSource::OwnContacts); }

    // The own subtree as lines: "[folder]" or the contact's fileas, two
    // blanks deeper per level.
    QStringList lines() const
    {
        QStringList result;
        std::function<void(const ContactNode*, int)> walk = [&](const ContactNode* node, int depth) {
            for (const auto& child : node->children) {
                const QString indent(depth * 2, u' ');
                result << indent
                              + (child->entry->isFolder ? u"["_s + child->entry->folderName + u"]"_s
                                                        : child->entry->fileAs);
                walk(child.get(), depth + 1);
            }
        };
        if (ContactNode* root = ownRoot())
            walk(root, 0);
        return result;
    }

    const ContactEntry* findContact(const QString& fileas) const
    {
        const ContactEntry* found = nullptr;
        m_tree.forEachEntry([&](const ContactEntry& entry) {
            if (!found && !entry.isFolder && entry.source == ContactSource::OwnContacts && entry.fileAs == fileas)
                found = &entry;
        });
        return found;
    }

    ContactTreeModel m_tree;
    std::unique_ptr<OwnContacts> m_own;
};

TEST_F(OwnContactsTest, read_placesDefaultFolderUnderRootListsFoldersAndHidesUnknownGroups)
{
    const qint32 kunden = addFolder(u"Kunden"_s);
    const qint32 amt = addFolder(u"Amt"_s);
    addContact(u"Zeta"_s, QVariant());
    addContact(u"Alpha"_s, 1);
    addContact(u"Kunde B"_s, kunden, u"1"_s, QVariant(), u"Bbb"_s);
    addContact(u"Kunde A"_s, kunden, u"1"_s, QVariant(), u"Ccc"_s);
    addContact(u"Kunde 0"_s, kunden, u"1"_s, QVariant(), u"Aaa"_s);
    addContact(u"Behörde"_s, amt);
    addContact(u"Verwaist"_s, 99);

    QAbstractItemModelTester tester(&m_tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const OwnContactsReadResult result = m_own->read(OwnContactsReadMode::Background, false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(result.expand.isValid());

    // Folders first (by name), then the root's contacts by fileas; folder
    // contents in lastname order; folder 1 itself never shows.
    EXPECT_EQ(lines(), (QStringList {u"[Amt]"_s, u"  Behörde"_s, u"[Kunden]"_s, u"  Kunde 0"_s, u"  Kunde B"_s,
                                     u"  Kunde A"_s, u"Alpha"_s, u"Zeta"_s}));
    const ContactEntry& root = *ownRoot()->entry;
    EXPECT_EQ(root.folderName, u"eigene Kontaktdaten"_s);
    EXPECT_EQ(root.entryId, 0);
    EXPECT_TRUE(ownRoot()->showsItemCount);
    EXPECT_EQ(ownRoot()->itemCount, 2);
    const ContactNode& folderNode = *ownRoot()->children.at(1);
    const ContactEntry& folder = *folderNode.entry;
    EXPECT_EQ(folder.folderId, kunden);
    EXPECT_TRUE(folderNode.showsItemCount);
    EXPECT_EQ(folderNode.itemCount, 3);
    EXPECT_EQ(ContactTreeText::displayText(folderNode), u"Kunden (3 Einträge)"_s);
    EXPECT_GT(folder.entryId, 0);

    // Every entry got its own number from the model's counter.
    QSet<qint32> ids;
    m_tree.forEachEntry([&](const ContactEntry& entry) {
        if (entry.entryId != 0)
            ids.insert(entry.entryId);
    });
    EXPECT_EQ(ids.size(), 8); // 6 contacts + 2 folders
}

TEST_F(OwnContactsTest, read_mapsColumnsToEntryMembers)
{
    const qint32 folder = addFolder(u"F"_s);
    QVariant id;
    ASSERT_EQ(
        exec(
            {u"INSERT INTO kontakte ([group],title,firstname,lastname,fullname,companyname,fileas,phone,telefon,telefax)"_s,
             u"VALUES (:g,'Frau','Erika','Muster','nicht gelesen','ACME','Muster, Erika','*31#0171','030 1','030 2')"_s},
            {{u"g"_s, folder}}, &id),
        QString());
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    const ContactEntry* entry = findContact(u"Muster, Erika"_s);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ownContactId, id.toInt());
    EXPECT_EQ(entry->fullName, u"Muster, Erika"_s);
    EXPECT_EQ(entry->salutation, u"Frau"_s);
    EXPECT_EQ(entry->gender, Gender::Female);
    EXPECT_EQ(entry->firstName, u"Erika"_s);
    EXPECT_EQ(entry->lastName, u"Muster"_s);
    EXPECT_EQ(entry->companyName, u"ACME"_s);
    EXPECT_EQ(entry->mobile, u"*31#0171"_s); // taken as stored
    EXPECT_EQ(entry->businessPhone, u"030 1"_s);
    EXPECT_EQ(entry->businessFax, u"030 2"_s);
    EXPECT_EQ(entry->source, ContactSource::OwnContacts);
    EXPECT_FALSE(entry->isFolder);
    // The count belongs to the folder's node, never to a contact.
    const ContactNode* node = m_tree.nodeOfEntry(entry);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->showsItemCount);
    EXPECT_TRUE(node->parent->showsItemCount);
}

TEST_F(OwnContactsTest, read_birthdayRule)
{
    struct Case
    {
        const char* name;
        QVariant stored;
        QDate expected;
    };
    const QList<Case> cases = {
        {"default", QDate(1900, 1, 1), QDate()},          {"dayAfter", QDate(1900, 1, 2), QDate(1900, 1, 2)},
        {"real", QDate(1980, 5, 17), QDate(1980, 5, 17)}, {"null", QVariant(), QDate()},
        {"zero", QDate(1899, 12, 30), QDate()},           {"malformed", u"kein Datum"_s, QDate()},
    };
    for (const Case& c : cases)
        addContact(QString::fromLatin1(c.name), QVariant(), u"1"_s, c.stored);

    const OwnContactsReadResult result = m_own->read(OwnContactsReadMode::Background, false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    for (const Case& c : cases) {
        const ContactEntry* entry = findContact(QString::fromLatin1(c.name));
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->birthday, c.expected) << c.name;
    }

    // The text form is cleaned of blanks and control characters first.
    EXPECT_EQ(OwnContacts::birthdayFromText(u" \t17.05.1980\r\n"_s, QDate(1980, 5, 17)), QDate(1980, 5, 17));
    EXPECT_EQ(OwnContacts::birthdayFromText(u" 01.01.1900 "_s, QDate(1900, 1, 1)), QDate());
    EXPECT_EQ(OwnContacts::birthdayFromText(u"1.5.1980"_s, QDate(1980, 5, 1)), QDate());
    EXPECT_EQ(OwnContacts::birthdayFromText(QString(), QDate()), QDate());

    // A stored date follows the same rule without the detour through text.
    const QDate dates[] = {QDate(1980, 5, 17), QDate(1900, 1, 1),  QDate(1899, 12, 30), QDate(1900, 1, 2), QDate(),
                           QDate(99, 1, 1),    QDate(10000, 1, 1), QDate(-5, 3, 1)};
    for (const QDate& date : dates) {
        const QString text = date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : QString();
        EXPECT_EQ(OwnContacts::birthdayFromRecord(date), OwnContacts::birthdayFromText(text, date))
            << text.toStdString();
    }
}

TEST_F(OwnContactsTest, readFailure_removesOldSubtreeAndLeavesOtherSourcesAndStatusClean)
{
    auto outlook = std::make_shared<ContactEntry>();
    outlook->isFolder = true;
    outlook->folderName = u"Outlook"_s;
    outlook->source = ContactSource::Outlook;
    m_tree.addSourceRoot(outlook);
    const qint32 folder = addFolder(u"F"_s);
    addContact(u"A"_s, QVariant());
    addContact(u"B"_s, folder);
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    ASSERT_EQ(lines().size(), 3);

    StatusPanels panels;
    QStringList statuses;
    OwnContactsProgress progress;
    progress.setStatus = [&](const QString& text) {
        statuses << text;
        panels.setText(StatusPanelId::SendState, text);
    };
    m_own->setProgress(progress);

    QAbstractItemModelTester tester(&m_tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(exec({u"DROP TABLE kontakte"_s}), QString());
    const OwnContactsReadResult result = m_own->rebuild();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(result.expand.isValid());
    EXPECT_EQ(ownRoot(), nullptr);
    EXPECT_EQ(m_tree.rowCount(), 1);
    EXPECT_EQ(m_tree.topLevelRoot(ContactSource::Outlook)->entry, outlook);
    EXPECT_EQ(statuses.value(0), u"Synchronisiere Einträge"_s);
    EXPECT_EQ(panels.panel(StatusPanelId::SendState).text, QString());
}

TEST_F(OwnContactsTest, progress_backgroundPercentagesAndStartupBarAndFolderDetail)
{
    const qint32 folder = addFolder(u"Kunden"_s);
    for (int i = 0; i < 4; ++i)
        addContact(u"R"_s + QString::number(i), QVariant());
    addContact(u"K"_s, folder);
    addContact(u"L"_s, folder);

    QStringList calls;
    OwnContactsProgress progress;
    progress.setBar = [&](int position, int maximum) { calls << u"bar %1/%2"_s.arg(position).arg(maximum); };
    progress.setDetail = [&](const QString& text) { calls << u"detail "_s + text; };
    progress.setStatus = [&](const QString& text) { calls << u"status "_s + text; };
    progress.processEvents = [&]() { calls << u"pump"_s; };
    m_own->setProgress(progress);

    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    EXPECT_EQ(calls, (QStringList {u"status Synchronisiere Einträge"_s, u"status 50% eingelesen"_s, u"pump"_s,
                                   u"status 100% eingelesen"_s, u"pump"_s, u"status 100% eingelesen"_s, u"pump"_s,
                                   u"status "_s}));

    calls.clear();
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Startup, false).ok);
    EXPECT_EQ(calls, (QStringList {u"bar 0/100"_s, u"bar 2/4"_s, u"pump"_s, u"bar 4/4"_s, u"pump"_s,
                                   u"detail Eigene Kontaktdaten [Kunden]"_s, u"pump"_s, u"bar 2/2"_s, u"pump"_s}));
    EXPECT_EQ(lines().size(), 7); // read again, not added twice
}

TEST_F(OwnContactsTest, deleteFolder_removesItsContactsButNeverTheDefaultFolder)
{
    const qint32 gone = addFolder(u"Weg"_s);
    const qint32 kept = addFolder(u"Bleibt"_s);
    addContact(u"W1"_s, gone);
    addContact(u"W2"_s, gone);
    addContact(u"B1"_s, kept);
    addContact(u"D1"_s, 1);

    ASSERT_TRUE(m_own->removeFolder(gone)) << m_own->lastError().toStdString();
    EXPECT_EQ(rows(u"SELECT fileas FROM kontakte ORDER BY fileas"_s), (QStringList {u"B1"_s, u"D1"_s}));
    EXPECT_EQ(rows(u"SELECT ID FROM gruppen ORDER BY ID"_s), (QStringList {u"1"_s, QString::number(kept)}));

    for (qint32 refused : {1, 0, -3}) {
        EXPECT_FALSE(m_own->removeFolder(refused)) << refused;
        EXPECT_FALSE(m_own->lastError().isEmpty());
    }
    EXPECT_EQ(rows(u"SELECT fileas FROM kontakte ORDER BY fileas"_s), (QStringList {u"B1"_s, u"D1"_s}));
    EXPECT_EQ(rows(u"SELECT groupname FROM gruppen WHERE ID=1"_s), QStringList {u"Kontakte"_s});
}

TEST_F(OwnContactsTest, copyOwnContactToAnotherFolder_copiesAndKeepsTheOriginal)
{
    const qint32 folder = addFolder(u"Ziel"_s);
    addContact(u"Original"_s, QVariant(), u"0171"_s, QDate(1970, 3, 4));
    addContact(u"Ohne"_s, QVariant(), u"0172"_s);
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);

    for (const QString& name : {u"Original"_s, u"Ohne"_s}) {
        const ContactEntry* entry = findContact(name);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(m_own->importContact(*entry, folder)) << m_own->lastError().toStdString();
    }
    const OwnContactsReadResult result = m_own->rebuild();
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.expand, m_tree.modelIndex(ownRoot()));
    EXPECT_EQ(lines(), (QStringList {u"[Ziel]"_s, u"  Ohne"_s, u"  Original"_s, u"Ohne"_s, u"Original"_s}));
    const ContactEntry& copy = *ownRoot()->children.at(0)->children.at(1)->entry;
    EXPECT_EQ(copy.birthday, QDate(1970, 3, 4));
    EXPECT_EQ(copy.mobile, u"0171"_s);
    // No birthday travels as the zero date and reads back as none.
    EXPECT_EQ(rows(u"SELECT birthday FROM kontakte WHERE fileas='Ohne' AND [group] IS NOT NULL"_s),
              QStringList {u"1899-12-30T00:00:00.000"_s});
    EXPECT_EQ(ownRoot()->children.at(0)->children.at(0)->entry->birthday, QDate());

    // Into the root (folder 0 or less): group stays NULL.
    ASSERT_TRUE(m_own->importContact(*findContact(u"Ohne"_s), 0));
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte WHERE [group] IS NULL"_s), QStringList {u"3"_s});
}

TEST_F(OwnContactsTest, textsWithQuotesSemicolonsUmlautsAndEmoji_storedAndShownAsTyped)
{
    ContactEntry entry;
    entry.salutation = u"Frau"_s;
    entry.firstName = u"Zoë \"Zo\"; 😀"_s;
    entry.lastName = u"O'Brien-Größe"_s;
    entry.companyName = u"A;B \"C\" 'D'); DROP TABLE kontakte;--"_s;
    entry.fileAs = u"O'Brien-Größe, Zoë \"Zo\"; 😀"_s;
    entry.mobile = u"+49 (171) 555'1;2"_s;
    entry.businessPhone = u"äöü"_s;
    entry.businessFax = u"\"030\""_s;
    ASSERT_TRUE(m_own->importContact(entry, 0)) << m_own->lastError().toStdString();
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);

    const ContactEntry* read = findContact(entry.fileAs);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->firstName, entry.firstName);
    EXPECT_EQ(read->lastName, entry.lastName);
    EXPECT_EQ(read->companyName, entry.companyName);
    EXPECT_EQ(read->mobile, entry.mobile);
    EXPECT_EQ(read->businessPhone, entry.businessPhone);
    EXPECT_EQ(read->businessFax, entry.businessFax);
    ASSERT_NE(m_tree.nodeOfEntry(read), nullptr);
    EXPECT_TRUE(ContactTreeText::displayText(*m_tree.nodeOfEntry(read)).contains(entry.fileAs));
}

// Dialogs answered by the test; the requests they got are kept.
struct FakeDialogs
{
    QList<ContactDialogRequest> addresses;
    QList<FolderDialogRequest> folders;
    bool answer = true;

    OwnContactDialogRunner runner()
    {
        return {[this](const ContactDialogRequest& r) {
                    addresses << r;
                    return answer;
                },
                [this](const FolderDialogRequest& r) {
                    folders << r;
                    return answer;
                }};
    }
};

TEST_F(OwnContactsTest, commands_deleteAskFirstAndSpareRootAndOtherSources)
{
    const qint32 folder = addFolder(u"F"_s);
    addContact(u"A"_s, QVariant());
    addContact(u"B"_s, folder);
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    FakeDialogs dialogs;
    OwnContactCommands commands(*m_own, m_prompts, dialogs.runner());

    m_prompts.confirmAnswer = false;
    EXPECT_FALSE(commands.deleteContact(m_tree.nodeOfEntry(findContact(u"A"_s))).rebuilt);
    EXPECT_EQ(m_prompts.questions, QStringList {u"Wollen Sie diesen Kontakt wirklich löschen?"_s});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte"_s), QStringList {u"2"_s});

    m_prompts.confirmAnswer = true;
    const auto deleted = commands.deleteContact(m_tree.nodeOfEntry(findContact(u"A"_s)));
    EXPECT_TRUE(deleted.rebuilt);
    EXPECT_EQ(deleted.expand, m_tree.modelIndex(ownRoot()));
    EXPECT_EQ(lines(), (QStringList {u"[F]"_s, u"  B"_s}));

    // The root is a folder of the source but no row of gruppen.
    EXPECT_FALSE(commands.deleteFolder(ownRoot()).rebuilt);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte"_s), QStringList {u"1"_s});

    const auto folderGone = commands.deleteFolder(ownRoot()->children.at(0).get());
    EXPECT_TRUE(folderGone.rebuilt);
    EXPECT_EQ(m_prompts.questions.last(), u"Wollen Sie diesen Ordner inkl. aller Kontakte wirklich löschen?"_s);
    EXPECT_EQ(m_prompts.warnings, m_prompts.questions) << "both delete questions are warnings";
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte"_s), QStringList {u"0"_s});
    EXPECT_TRUE(m_prompts.errors.isEmpty());
}

TEST_F(OwnContactsTest, commands_openDialogsWithTheSelectedNodesValuesAndRebuildAfterOk)
{
    const qint32 folder = addFolder(u"F"_s);
    const qint32 id = addContact(u"B"_s, folder);
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    FakeDialogs dialogs;
    OwnContactCommands commands(*m_own, m_prompts, dialogs.runner());
    ContactNode* folderNode = ownRoot()->children.at(0).get();
    ContactNode* contactNode = folderNode->children.at(0).get();

    EXPECT_TRUE(commands.newContact(folderNode).rebuilt);
    commands.newContact(nullptr);
    dialogs.answer = false;
    EXPECT_FALSE(commands.newContact(ownRoot()).rebuilt);
    ASSERT_EQ(dialogs.addresses.size(), 3);
    EXPECT_EQ(dialogs.addresses[0].folderId, folder);
    EXPECT_EQ(dialogs.addresses[0].contactId, 0);
    EXPECT_EQ(dialogs.addresses[1].source, ContactSource::OwnContacts);
    EXPECT_EQ(dialogs.addresses[1].folderId, 0);
    EXPECT_EQ(dialogs.addresses[2].folderId, 0);

    dialogs.answer = true;
    folderNode = ownRoot()->children.at(0).get();
    contactNode = folderNode->children.at(0).get();
    EXPECT_TRUE(commands.editContact(contactNode).rebuilt);
    EXPECT_EQ(dialogs.addresses.last().contactId, id);
    EXPECT_EQ(dialogs.addresses.last().fileAs, u"B"_s);

    folderNode = ownRoot()->children.at(0).get();
    EXPECT_TRUE(commands.renameFolder(folderNode).rebuilt);
    EXPECT_EQ(dialogs.folders.last().folderId, folder);
    EXPECT_TRUE(commands.newFolder(ownRoot()).rebuilt);
    EXPECT_EQ(dialogs.folders.last().folderId, 0);
    EXPECT_EQ(dialogs.folders.last().source, ContactSource::OwnContacts);
}

} // namespace
