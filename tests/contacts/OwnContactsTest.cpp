/*
 * Checks OwnContacts, which reads the database's contact and folder tables into the tree model
 * under its own top-level node, and the imports and commands that change those tables. Each test
 * starts a fresh database, inserts rows with exec, addFolder and addContact, then calls read or
 * rebuild and inspects the tree through lines, findContact and ownRoot, or the stored rows through
 * rows. The tests cover placement by group value, order by last name, column mapping, the birthday
 * rule, failure handling, progress by time, and copying, deleting and editing through
 * OwnContactCommands with faked dialogs. A change to the tables shows in the tree only after the
 * next read or rebuild, and the tests look nodes up anew after each rebuild.
 */
#include "contacts/OwnContacts.h"

#include "contacts/ContactTreeModel.h"
#include "contacts/ContactTreeText.h"
#include "contacts/OwnContactCommands.h"
#include "contacts/OwnContactDirectory.h"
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
        // Made once the database is open; m_own is declared after m_tree, so it is destroyed
        // before the model it fills.
        m_own = std::make_unique<OwnContacts>(db, m_tree);
    }

    // Runs one statement built from the given lines with named parameters; returns the error text,
    // empty on success, and stores the new row's ID when id is given.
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

    // EXPECT rather than ASSERT because ASSERT cannot be used in a function returning a value; on
    // failure the empty QVariant gives ID 0.
    qint32 addFolder(const QString& name)
    {
        QVariant id;
        EXPECT_EQ(exec({u"INSERT INTO gruppen (groupname) VALUES (:n)"_s}, {{u"n"_s, name}}, &id), QString());
        return id.toInt();
    }

    // lastname defaults to the fileas, so last-name order equals fileas order unless a test passes
    // its own.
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

    // Queries the database through a FileProbe on its file path and returns each result row as a
    // string.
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
        // std::function so the lambda can call itself; children are visited in model order.
        std::function<void(const ContactNode*, int)> walk = [&](const ContactNode* node, int depth) {
            for (const auto& child : node->children) {
                const QString indent(depth * 2, u' ');
                result << indent
                              + (child->entry->isFolder ? u"["_s + child->entry->folderName().toString() + u"]"_s
                                                        : child->entry->fileAs().toString());
                walk(child.get(), depth + 1);
            }
        };
        // Without an own root, as after a failed read, the list is empty.
        if (ContactNode* root = ownRoot())
            walk(root, 0);
        return result;
    }

    // Returns the first own-source contact with this fileas in forEachEntry order, skipping
    // folders and other sources.
    const ContactEntry* findContact(const QString& fileas) const
    {
        const ContactEntry* found = nullptr;
        m_tree.forEachEntry([&](const ContactEntry& entry) {
            if (!found && !entry.isFolder && entry.source == ContactSource::OwnContacts && entry.fileAs() == fileas)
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
    // Group 1 is the default folder, whose gruppen row already exists; its contacts show under the
    // root, as with NULL.
    addContact(u"Alpha"_s, 1);
    // Last names Bbb, Ccc, Aaa differ from the fileas order, so the expected order Kunde 0, Kunde
    // B, Kunde A proves the sort by last name.
    addContact(u"Kunde B"_s, kunden, u"1"_s, QVariant(), u"Bbb"_s);
    addContact(u"Kunde A"_s, kunden, u"1"_s, QVariant(), u"Ccc"_s);
    addContact(u"Kunde 0"_s, kunden, u"1"_s, QVariant(), u"Aaa"_s);
    addContact(u"Behörde"_s, amt);
    // No folder 99 exists, so Verwaist shows nowhere.
    addContact(u"Verwaist"_s, 99);

    // The tester checks every model signal during the read and fails the test on the first
    // inconsistency.
    QAbstractItemModelTester tester(&m_tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const OwnContactsReadResult result = m_own->read(OwnContactsReadMode::Background, false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // A plain read asks for no index to expand.
    EXPECT_FALSE(result.expand.isValid());

    // Folders first (by name), then the root's contacts by fileas; folder
    // contents in lastname order; folder 1 itself never shows.
    EXPECT_EQ(lines(), (QStringList {u"[Amt]"_s, u"  Behörde"_s, u"[Kunden]"_s, u"  Kunde 0"_s, u"  Kunde B"_s,
                                     u"  Kunde A"_s, u"Alpha"_s, u"Zeta"_s}));
    const ContactEntry& root = *ownRoot()->entry;
    EXPECT_EQ(root.folderName(), u"eigene Kontaktdaten"_s);
    EXPECT_EQ(root.entryId, 0);
    EXPECT_TRUE(ownRoot()->showsItemCount);
    // The root counts only Alpha and Zeta; its folders are not contacts.
    EXPECT_EQ(ownRoot()->itemCount, 2);
    // children.at(1) is Kunden because Amt sorts first.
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
    // Verwaist never reaches the tree and the root's ID is 0, so neither is counted.
    EXPECT_EQ(ids.size(), 8); // 6 contacts + 2 folders
}

// The contacts are sorted in memory; their order must be the one SQLite's
// ORDER BY lastname gives through Jet's collation, equal names by ID.
TEST_F(OwnContactsTest, read_ordersEachFolderAsTheDatabaseOrdersByLastName)
{
    // An invalid QVariant binds as SQL NULL; the QString() entries are not stored as NULL, so 2
    // nulls in each of 2 groups give the count of 4 below.
    const QVariant null;
    // Inserted in this order, which is none of the orders compared below.
    const QList<QVariant> lastNames = {
        u"Zorn"_s,    u"Özdemir"_s, u"berg"_s,     u"Berg"_s,     u"Oz"_s,         u"Ärger"_s,
        u"Zander"_s,  u"Arger"_s,   u"Aerger"_s,   u"Straße"_s,   u"Strasse"_s,    u"STRASSE"_s,
        u"strasse"_s, u"Müller"_s,  u"Mueller"_s,  u"Muller"_s,   u"müller"_s,     QString(),
        null,         u"Berg"_s,    u"Ødegaard"_s, u"Ångström"_s, u"émile"_s,      u"Émile"_s,
        u"Emile"_s,   u"ß"_s,       u"ss"_s,       u"D'Angelo"_s, u"de la Cruz"_s, u" Leer"_s,
        u"1 Zahl"_s,  u"Zoë"_s,     u"Zoe"_s,      null,          QString(),       u"berg"_s,
    };
    const qint32 folder = addFolder(u"Tricky"_s);
    // Every name goes in twice, unfiled and in Tricky, so the root's order and a folder's order
    // are both compared.
    for (const QVariant& group : {QVariant(), QVariant(folder)}) {
        for (const QVariant& lastName : lastNames) {
            ASSERT_EQ(exec({u"INSERT INTO kontakte ([group],fileas,lastname,phone)"_s, u"VALUES (:g,:f,:l,'1')"_s},
                           {{u"g"_s, group},
                            {u"f"_s, lastName.isNull() ? u"NULL"_s : lastName.toString()},
                            {u"l"_s, lastName}}),
                      QString());
        }
    }
    // Storing a null QString keeps the column NULL only when asked for it.
    ASSERT_EQ(rows(u"SELECT Count(*) FROM kontakte WHERE lastname IS NULL"_s), QStringList {u"4"_s});

    // Compares by row ID, so equal last names must also come in ID order.
    const auto idsOf = [](const QList<ContactEntryPtr>& contacts) {
        QStringList ids;
        for (const ContactEntryPtr& contact : contacts)
            ids << QString::number(contact->ownContactId);
        return ids;
    };
    // Reads the tables without the tree, so the order is checked before any model work.
    OwnContactDirectory directory(*m_database);
    ASSERT_TRUE(directory.read()) << directory.lastError().toStdString();
    ASSERT_EQ(directory.folders().size(), 1);

    const QStringList unfiled =
        rows(u"SELECT ID FROM kontakte WHERE ([group] is null) OR ([group]=1) ORDER BY lastname, ID"_s);
    const QStringList filed = rows(u"SELECT ID FROM kontakte WHERE [group]=%1 ORDER BY lastname, ID"_s.arg(folder));
    ASSERT_EQ(unfiled.size(), lastNames.size());
    EXPECT_EQ(idsOf(directory.unfiled()), unfiled);
    EXPECT_EQ(idsOf(directory.folders().at(0).contacts), filed);

    // The names are tricky enough: neither a plain nor a case-blind
    // comparison of the code units gives the database's order.
    for (const auto sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        // Pairs each name with its insert index; stable_sort keeps equal names in insert order,
        // which is ID order.
        QList<std::pair<QVariant, qint32>> byCodeUnits;
        for (qsizetype i = 0; i < lastNames.size(); ++i)
            byCodeUnits.append({lastNames[i], qint32(i)});
        std::stable_sort(byCodeUnits.begin(), byCodeUnits.end(), [sensitivity](const auto& a, const auto& b) {
            // Nulls first, as SQLite sorts NULL before any text in ascending order.
            if (a.first.isNull() != b.first.isNull())
                return a.first.isNull();
            return a.first.toString().compare(b.first.toString(), sensitivity) < 0;
        });
        QStringList plain;
        for (const auto& [name, index] : byCodeUnits)
            plain << name.toString();
        QStringList database;
        for (const ContactEntryPtr& contact : directory.unfiled())
            database << contact->lastName().toString();
        EXPECT_NE(plain, database) << (sensitivity == Qt::CaseSensitive ? "binary" : "binary without case");
    }

    // The tree shows the folder in that order.
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    // The root's children mix folders and contacts; Tricky is the only folder.
    const auto folderNode = std::find_if(ownRoot()->children.cbegin(), ownRoot()->children.cend(),
                                         [](const auto& child) { return child->isFolder(); });
    ASSERT_NE(folderNode, ownRoot()->children.cend());
    QStringList shown;
    for (const auto& child : (*folderNode)->children)
        shown << QString::number(child->entry->ownContactId);
    // The tree shows the folder's contacts in the database's order.
    EXPECT_EQ(shown, filed);
}

// Where a row is filed decides where it shows: NULL and 1 under the root,
// an existing folder in it, anything else nowhere.
TEST_F(OwnContactsTest, read_placesRowsByTheirGroupValue)
{
    const qint32 folder = addFolder(u"F"_s);
    struct Case
    {
        const char* name;
        QVariant group;
        const char* shown; // "root", "folder" or "nowhere"
    };
    const Case cases[] = {
        {"null", QVariant(), "root"},     {"one", 1, "root"},           {"folder", folder, "folder"},
        {"zero", 0, "nowhere"},           {"negative", -4, "nowhere"},  {"missing", folder + 10, "nowhere"},
        {"text", u"Kunden"_s, "nowhere"}, {"fraction", 1.5, "nowhere"}, {"huge", Q_INT64_C(1) << 40, "nowhere"},
    };
    // The fileas is the case name, so findContact finds each row after the read; anything but
    // NULL, 1 or an existing folder ID, including 2 to the 40th beyond qint32, must show nowhere.
    for (const Case& c : cases)
        addContact(QString::fromLatin1(c.name), c.group);
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    for (const Case& c : cases) {
        const ContactEntry* entry = findContact(QString::fromLatin1(c.name));
        const ContactNode* node = entry ? m_tree.nodeOfEntry(entry) : nullptr;
        // A node directly under the own root counts as root; any other parent can only be folder
        // F.
        const char* shown = !node ? "nowhere" : node->parent == ownRoot() ? "root" : "folder";
        EXPECT_STREQ(shown, c.shown) << c.name;
    }
}

TEST_F(OwnContactsTest, read_mapsColumnsToEntryMembers)
{
    const qint32 folder = addFolder(u"F"_s);
    QVariant id;
    // fullname holds its own text, yet the entry's full name comes back as the fileas, so that
    // column is not what fullName reads.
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
    EXPECT_EQ(entry->fullName(), u"Muster, Erika"_s);
    EXPECT_EQ(entry->salutation(), u"Frau"_s);
    // Gender is expected to follow the stored title.
    EXPECT_EQ(entry->gender, Gender::Female);
    EXPECT_EQ(entry->firstName(), u"Erika"_s);
    EXPECT_EQ(entry->lastName(), u"Muster"_s);
    EXPECT_EQ(entry->companyName(), u"ACME"_s);
    EXPECT_EQ(entry->mobile(), u"*31#0171"_s); // taken as stored
    EXPECT_EQ(entry->businessPhone(), u"030 1"_s);
    EXPECT_EQ(entry->businessFax(), u"030 2"_s);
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
        ContactDate expected;
    };
    // 1 January 1900 and 30 December 1899 both mean no birthday, as do NULL and text that is no
    // date; 2 January 1900 already counts as a real date.
    const QList<Case> cases = {
        {"default", QDate(1900, 1, 1), {}},
        {"dayAfter", QDate(1900, 1, 2), ContactDate(QDate(1900, 1, 2))},
        {"real", QDate(1980, 5, 17), ContactDate(QDate(1980, 5, 17))},
        {"null", QVariant(), {}},
        {"zero", QDate(1899, 12, 30), {}},
        {"malformed", u"kein Datum"_s, {}},
        // What a copied contact without a year of birth was stored with.
        {"noYear", QDate(1604, 2, 29), ContactDate::withoutYear(2, 29)},
    };
    // Each case is an unfiled contact named after the case, with phone 1.
    for (const Case& c : cases)
        addContact(QString::fromLatin1(c.name), QVariant(), u"1"_s, c.stored);

    const OwnContactsReadResult result = m_own->read(OwnContactsReadMode::Background, false);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    for (const Case& c : cases) {
        const ContactEntry* entry = findContact(QString::fromLatin1(c.name));
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->birthday, c.expected) << c.name;
        // noYear is the one case that is valid yet has no year.
        EXPECT_EQ(entry->birthday.hasYear(), c.expected.isValid() && QString::fromLatin1(c.name) != u"noYear"_s)
            << c.name;
    }

    // The text form is cleaned of blanks and control characters first.
    EXPECT_EQ(OwnContacts::birthdayFromText(u" \t17.05.1980\r\n"_s, QDate(1980, 5, 17)), QDate(1980, 5, 17));
    // After trimming, 01.01.1900 is the no-birthday value and gives an invalid date.
    EXPECT_EQ(OwnContacts::birthdayFromText(u" 01.01.1900 "_s, QDate(1900, 1, 1)), QDate());
    // A text without leading zeros gives no date, though it names a real day.
    EXPECT_EQ(OwnContacts::birthdayFromText(u"1.5.1980"_s, QDate(1980, 5, 1)), QDate());
    EXPECT_EQ(OwnContacts::birthdayFromText(QString(), QDate()), QDate());

    // A stored date follows the same rule without the detour through text.
    const QDate dates[] = {QDate(1980, 5, 17), QDate(1900, 1, 1),  QDate(1899, 12, 30), QDate(1900, 1, 2), QDate(),
                           QDate(99, 1, 1),    QDate(10000, 1, 1), QDate(-5, 3, 1)};
    // Each date is turned into dd.MM.yyyy text and must give the same result both ways, including
    // invalid dates, years below 100 or above 9999 and a negative year.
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
    outlook->setFolderName(u"Outlook"_s);
    outlook->source = ContactSource::Outlook;
    // A second top-level root of another source, which the failed rebuild must leave in place.
    m_tree.addSourceRoot(outlook);
    const qint32 folder = addFolder(u"F"_s);
    addContact(u"A"_s, QVariant());
    addContact(u"B"_s, folder);
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    // Root contact A, folder F and its contact B.
    ASSERT_EQ(lines().size(), 3);

    StatusPanels panels;
    QStringList statuses;
    OwnContactsProgress progress;
    // Mirrors each status into a panel, so the last status can be read back as the panel's text.
    progress.setStatus = [&](const QString& text) {
        statuses << text;
        panels.setText(StatusPanelId::SendState, text);
    };
    m_own->setProgress(progress);

    QAbstractItemModelTester tester(&m_tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Without the contacts table the next read fails.
    ASSERT_EQ(exec({u"DROP TABLE kontakte"_s}), QString());
    const OwnContactsReadResult result = m_own->rebuild();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(result.expand.isValid());
    // The own subtree of the earlier read is removed, and only the other root remains.
    EXPECT_EQ(ownRoot(), nullptr);
    EXPECT_EQ(m_tree.rowCount(), 1);
    EXPECT_EQ(m_tree.topLevelRoot(ContactSource::Outlook)->entry, outlook);
    EXPECT_EQ(statuses.value(0), u"Synchronisiere Einträge"_s);
    // The panel ends empty after the failure.
    EXPECT_EQ(panels.panel(StatusPanelId::SendState).text, QString());
}

// Progress by time: reports at the start, at the end of the rows and in
// between at most every 50 ms of the read's clock; window messages only once
// the statements are done.
TEST_F(OwnContactsTest, progress_reportsAtMostEvery50MsAndLetsEventsRunOnlyAfterTheStatements)
{
    const qint32 kunden = addFolder(u"Kunden"_s);
    const qint32 amt = addFolder(u"Amt"_s);
    // Inserts 400 unfiled rows in one statement; with K and A that makes 402 contacts, the maximum
    // the bar reaches.
    ASSERT_EQ(exec({u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<400)"_s,
                    u"INSERT INTO kontakte (fileas, lastname, phone) SELECT 'R'||i, 'R'||i, '1' FROM n"_s}),
              QString());
    addContact(u"K"_s, kunden);
    addContact(u"A"_s, amt);

    // Time in ms as the read sees it; it moves only when the read calls clock.
    qint64 now = 0;
    qint64 step = 0; // what each look at the clock costs
    struct Call
    {
        qint64 at;
        QString what;
    };
    QList<Call> calls;
    OwnContactsProgress progress;
    // Each callback records the fake time of its call, so the gaps between reports can be checked.
    progress.setBar = [&](int position, int maximum) {
        calls.append({now, u"bar %1/%2"_s.arg(position).arg(maximum)});
    };
    progress.setDetail = [&](const QString& text) { calls.append({now, u"detail "_s + text}); };
    progress.setStatus = [&](const QString& text) { calls.append({now, u"status "_s + text}); };
    progress.processEvents = [&]() { calls.append({now, u"pump"_s}); };
    progress.clock = [&]() { return now += step; };
    m_own->setProgress(progress);
    const auto texts = [&calls] {
        QStringList result;
        for (const Call& call : calls)
            result << call.what;
        return result;
    };

    // A read faster than the interval reports its start and end only.
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    // With step 0 time never moves, so only the start, the 100% line and the empty status at the
    // end appear.
    EXPECT_EQ(texts(), (QStringList {u"status Synchronisiere Einträge"_s, u"status 100% eingelesen"_s, u"status "_s}));
    calls.clear();
    // Start-up mode reports through the bar instead, with no status text: 0 of 100 first, then 402
    // of 402 once all rows are in.
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Startup, false).ok);
    EXPECT_EQ(texts(), (QStringList {u"bar 0/100"_s, u"bar 402/402"_s}));

    struct Case
    {
        const char* what;
        OwnContactsReadMode mode;
        qint64 step;
    };
    // Steps below and above the 50 ms interval; with 7 ms several looks pass before a report is
    // due.
    const Case cases[] = {
        {"background, 20 ms per look", OwnContactsReadMode::Background, 20},
        {"background, 7 ms per look", OwnContactsReadMode::Background, 7},
        {"start-up, 20 ms per look", OwnContactsReadMode::Startup, 20},
        {"start-up, 60 ms per look", OwnContactsReadMode::Startup, 60},
    };
    for (const Case& c : cases) {
        calls.clear();
        step = c.step;
        ASSERT_TRUE(m_own->read(c.mode, false).ok) << c.what;
        const bool startup = c.mode == OwnContactsReadMode::Startup;
        const QString rowsDone = startup ? u"bar 402/402"_s : u"status 100% eingelesen"_s;
        ASSERT_GE(calls.size(), 3) << c.what;
        EXPECT_EQ(calls.first().what, startup ? u"bar 0/100"_s : u"status Synchronisiere Einträge"_s) << c.what;
        if (!startup) {
            EXPECT_EQ(calls.last().what, u"status "_s) << c.what;
        }
        // end is the index of the rows-done report; calls before it belong to reading the rows,
        // calls after it to the work that follows.
        const qsizetype end = texts().indexOf(rowsDone);
        ASSERT_GE(end, 0) << c.what;

        // Every report between the start and rows-done must come at least one interval after the
        // previous one, and none may pump events.
        qint64 last = calls.first().at;
        int between = 0;
        for (qsizetype i = 1; i < end; ++i) {
            EXPECT_NE(calls[i].what, u"pump"_s) << c.what << ": no window messages while the rows come in";
            EXPECT_GE(calls[i].at - last, OwnContacts::kProgressIntervalMs) << c.what << " " << i;
            last = calls[i].at;
            ++between;
        }
        EXPECT_GT(between, 0) << c.what << ": the rows took longer than the interval";
        QStringList details;
        // After the rows, details are collected and pumps must also be spaced by the interval;
        // other calls are ignored.
        for (qsizetype i = end + 1; i < calls.size(); ++i) {
            if (calls[i].what.startsWith(u"detail"_s)) {
                details << calls[i].what;
            } else if (calls[i].what == u"pump"_s) {
                EXPECT_GE(calls[i].at - last, OwnContacts::kProgressIntervalMs) << c.what << " " << i;
                last = calls[i].at;
            }
        }
        // With steps of 50 ms or more, at least one pump is expected.
        if (c.step >= OwnContacts::kProgressIntervalMs) {
            EXPECT_TRUE(texts().contains(u"pump"_s)) << c.what;
        }
        // Then each folder gets its detail line in tree order, Amt before Kunden.
        if (startup && c.step >= OwnContacts::kProgressIntervalMs) {
            EXPECT_EQ(details,
                      (QStringList {u"detail Eigene Kontaktdaten [Amt]"_s, u"detail Eigene Kontaktdaten [Kunden]"_s}))
                << c.what;
        }
        if (!startup) {
            EXPECT_TRUE(details.isEmpty()) << c.what;
        }
    }
    // 402 contacts plus the two folders after six reads, so each read replaces the subtree.
    EXPECT_EQ(lines().size(), 404); // read again and again, never added twice
}

TEST_F(OwnContactsTest, deleteFolder_removesItsContactsButNeverTheDefaultFolder)
{
    const qint32 gone = addFolder(u"Weg"_s);
    const qint32 kept = addFolder(u"Bleibt"_s);
    addContact(u"W1"_s, gone);
    addContact(u"W2"_s, gone);
    addContact(u"B1"_s, kept);
    addContact(u"D1"_s, 1);

    // Removing a folder deletes its contacts too; B1 in another folder and D1 in folder 1 stay.
    ASSERT_TRUE(m_own->removeFolder(gone)) << m_own->lastError().toStdString();
    EXPECT_EQ(rows(u"SELECT fileas FROM kontakte ORDER BY fileas"_s), (QStringList {u"B1"_s, u"D1"_s}));
    EXPECT_EQ(rows(u"SELECT ID FROM gruppen ORDER BY ID"_s), (QStringList {u"1"_s, QString::number(kept)}));

    // 1 is the default folder and 0 or a negative ID names none; each refusal sets lastError and
    // changes no row.
    for (qint32 refused : {1, 0, -3}) {
        EXPECT_FALSE(m_own->removeFolder(refused)) << refused;
        EXPECT_FALSE(m_own->lastError().isEmpty());
    }
    EXPECT_EQ(rows(u"SELECT fileas FROM kontakte ORDER BY fileas"_s), (QStringList {u"B1"_s, u"D1"_s}));
    // The default folder's row keeps its name.
    EXPECT_EQ(rows(u"SELECT groupname FROM gruppen WHERE ID=1"_s), QStringList {u"Kontakte"_s});
}

TEST_F(OwnContactsTest, copyOwnContactToAnotherFolder_copiesAndKeepsTheOriginal)
{
    const qint32 folder = addFolder(u"Ziel"_s);
    addContact(u"Original"_s, QVariant(), u"0171"_s, QDate(1970, 3, 4));
    addContact(u"Ohne"_s, QVariant(), u"0172"_s);
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);

    // Each import adds a copy in Ziel; the originals under the root stay.
    for (const QString& name : {u"Original"_s, u"Ohne"_s}) {
        const ContactEntry* entry = findContact(name);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(m_own->importContact(*entry, folder)) << m_own->lastError().toStdString();
    }
    // rebuild reads again and asks for the own root to be expanded.
    const OwnContactsReadResult result = m_own->rebuild();
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.expand, m_tree.modelIndex(ownRoot()));
    // Ziel sorts first, then the root's contacts; each name now shows twice.
    EXPECT_EQ(lines(), (QStringList {u"[Ziel]"_s, u"  Ohne"_s, u"  Original"_s, u"Ohne"_s, u"Original"_s}));
    // Inside Ziel, Ohne sorts before Original, so at(1) is the copy of Original.
    const ContactEntry& copy = *ownRoot()->children.at(0)->children.at(1)->entry;
    EXPECT_EQ(copy.birthday, ContactDate(QDate(1970, 3, 4)));
    EXPECT_EQ(copy.mobile(), u"0171"_s);
    // No birthday travels as the zero date and reads back as none.
    EXPECT_EQ(rows(u"SELECT birthday FROM kontakte WHERE fileas='Ohne' AND [group] IS NOT NULL"_s),
              QStringList {u"1899-12-30T00:00:00.000"_s});
    EXPECT_FALSE(ownRoot()->children.at(0)->children.at(0)->entry->birthday.isValid());

    // A store's birthday without a year keeps day and month in the copy.
    ContactEntry fromStore;
    fromStore.setFileAs(u"Ohne Jahr"_s);
    fromStore.setMobile(u"0173"_s);
    fromStore.birthday = ContactDate::withoutYear(4, 12);
    // Stored and read back, the birthday keeps day and month and still shows without a year.
    ASSERT_TRUE(m_own->importContact(fromStore, folder));
    ASSERT_TRUE(m_own->rebuild().ok);
    const ContactEntry* noYear = findContact(u"Ohne Jahr"_s);
    ASSERT_NE(noYear, nullptr);
    EXPECT_EQ(noYear->birthday, ContactDate::withoutYear(4, 12));
    EXPECT_EQ(noYear->birthday.toText(), u"12.04."_s);

    // Into the root (folder 0 or less): group stays NULL.
    ASSERT_TRUE(m_own->importContact(*findContact(u"Ohne"_s), 0));
    // The two originals plus this copy have no group.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte WHERE [group] IS NULL"_s), QStringList {u"3"_s});
    // A successful import leaves folderWasGone false.
    EXPECT_FALSE(m_own->folderWasGone());

    // Into a folder another program deleted meanwhile: nothing is stored.
    const qint32 gone = addFolder(u"Weg"_s);
    // The folder row is deleted outside OwnContacts, through FileProbe on the database file.
    ASSERT_EQ(FileProbe(m_database->filePath()).exec(u"DELETE FROM gruppen WHERE ID=%1"_s.arg(gone)), QString());
    const QStringList before = rows(u"SELECT COUNT(*) FROM kontakte"_s);
    EXPECT_FALSE(m_own->importContact(*findContact(u"Ohne"_s), gone));
    EXPECT_TRUE(m_own->folderWasGone());
    EXPECT_EQ(m_own->lastError(), u"Der Ordner wurde inzwischen an einem anderen Arbeitsplatz gelöscht."_s);
    // No row was added.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte"_s), before);
}

TEST_F(OwnContactsTest, textsWithQuotesSemicolonsUmlautsAndEmoji_storedAndShownAsTyped)
{
    ContactEntry entry;
    entry.setSalutation(u"Frau"_s);
    entry.setFirstName(u"Zoë \"Zo\"; 😀"_s);
    entry.setLastName(u"O'Brien-Größe"_s);
    // Quotes, semicolons and statement-like text must all come back unchanged.
    entry.setCompanyName(u"A;B \"C\" 'D'); DROP TABLE kontakte;--"_s);
    entry.setFileAs(u"O'Brien-Größe, Zoë \"Zo\"; 😀"_s);
    entry.setMobile(u"+49 (171) 555'1;2"_s);
    entry.setBusinessPhone(u"äöü"_s);
    entry.setBusinessFax(u"\"030\""_s);
    // Folder 0 stores into the root.
    ASSERT_TRUE(m_own->importContact(entry, 0)) << m_own->lastError().toStdString();
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);

    const ContactEntry* read = findContact(entry.fileAs().toString());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->firstName(), entry.firstName());
    EXPECT_EQ(read->lastName(), entry.lastName());
    EXPECT_EQ(read->companyName(), entry.companyName());
    EXPECT_EQ(read->mobile(), entry.mobile());
    EXPECT_EQ(read->businessPhone(), entry.businessPhone());
    EXPECT_EQ(read->businessFax(), entry.businessFax());
    ASSERT_NE(m_tree.nodeOfEntry(read), nullptr);
    // The shown text must carry the full fileas, emoji included.
    EXPECT_TRUE(ContactTreeText::displayText(*m_tree.nodeOfEntry(read)).contains(entry.fileAs()));
}

// Dialogs answered by the test; the requests they got are kept.
struct FakeDialogs
{
    // Every request each dialog got, in call order.
    QList<ContactDialogRequest> addresses;
    QList<FolderDialogRequest> folders;
    // What both dialogs return; with false no command rebuilds, as the tests expect.
    bool answer = true;

    // The lambdas capture this, so the runner must not outlive the FakeDialogs it came from.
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
    // m_prompts records each question, warning and error and answers confirmations with
    // confirmAnswer.
    OwnContactCommands commands(*m_own, m_prompts, dialogs.runner());

    m_prompts.confirmAnswer = false;
    // Declining the question keeps both rows and reports no rebuild.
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

    // Deleting F removes its contact B too, leaving the own subtree empty.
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

    // A new contact from a folder node opens the dialog with that folder's ID and contact ID 0.
    EXPECT_TRUE(commands.newContact(folderNode).rebuilt);
    // With no node the dialog still opens, for the own source and folder 0.
    commands.newContact(nullptr);
    dialogs.answer = false;
    // From the root the folder ID is 0, and a false answer means no rebuild.
    EXPECT_FALSE(commands.newContact(ownRoot()).rebuilt);
    ASSERT_EQ(dialogs.addresses.size(), 3);
    EXPECT_EQ(dialogs.addresses[0].folderId, folder);
    EXPECT_EQ(dialogs.addresses[0].contactId, 0);
    EXPECT_EQ(dialogs.addresses[1].source, ContactSource::OwnContacts);
    EXPECT_EQ(dialogs.addresses[1].folderId, 0);
    EXPECT_EQ(dialogs.addresses[2].folderId, 0);

    dialogs.answer = true;
    // Looked up anew after the rebuild instead of reusing the pointers taken before it.
    folderNode = ownRoot()->children.at(0).get();
    contactNode = folderNode->children.at(0).get();
    EXPECT_TRUE(commands.editContact(contactNode).rebuilt);
    // Editing passes the contact's row ID and its fileas.
    EXPECT_EQ(dialogs.addresses.last().contactId, id);
    EXPECT_EQ(dialogs.addresses.last().fileAs, u"B"_s);

    folderNode = ownRoot()->children.at(0).get();
    EXPECT_TRUE(commands.renameFolder(folderNode).rebuilt);
    EXPECT_EQ(dialogs.folders.last().folderId, folder);
    // A new folder from the root gets folder ID 0 and the own source.
    EXPECT_TRUE(commands.newFolder(ownRoot()).rebuilt);
    EXPECT_EQ(dialogs.folders.last().folderId, 0);
    EXPECT_EQ(dialogs.folders.last().source, ContactSource::OwnContacts);
}

} // namespace
