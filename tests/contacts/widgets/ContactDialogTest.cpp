/*
 * Tests the contact dialog. The first tests cover its static rules: the save-as choices built from
 * name and company, and the completeness check that turns OK on. Next come the date field's parser
 * and calendar picker. The fixture tests then run the dialog against a freshly initialized test
 * database. Each one opens a dialog through form(), sets its children found by object name, clicks
 * OK and reads the stored rows back through a separate FileProbe on the database file. Prompts are
 * recorded in m_prompts rather than shown, so tests can check error texts and answer the question
 * asked when a contact or folder was deleted in the meantime.
 */
#include "contacts/widgets/ContactDialog.h"

#include "common/ChildLookup.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContacts.h"
#include "contacts/widgets/DateField.h"
#include "database/DatabaseTestKit.h"
#include "database/OwnContactStore.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each case gives the stored save-as text and the company. The choices are "Last, First", "First
// Last" and, only for a non-blank company, "Last, First [company]". A current text that equals a
// choice once surrounding spaces are ignored takes that choice's place at the end, kept as stored,
// and is selected. For example, " Muster, Max " with a blank company gives {"Max Muster", "
// Muster, Max "} with index 1. Any other non-empty text is appended and selected ("Chef" gives
// index 3). An empty text appends nothing and selects 0.
TEST(ContactDialogRules, buildFileAsChoices_namesCompanyAndCurrentText)
{
    struct Case
    {
        QString current;
        QString company;
        QStringList items;
        int selected;
    };
    const QList<Case> cases = {
        {QString(), u"ACME"_s, {u"Muster, Max"_s, u"Max Muster"_s, u"Muster, Max [ACME]"_s}, 0},
        {u"Chef"_s, u"ACME"_s, {u"Muster, Max"_s, u"Max Muster"_s, u"Muster, Max [ACME]"_s, u"Chef"_s}, 3},
        {u"Max Muster"_s, u"ACME"_s, {u"Muster, Max"_s, u"Muster, Max [ACME]"_s, u"Max Muster"_s}, 2},
        {u" Muster, Max "_s, u"  "_s, {u"Max Muster"_s, u" Muster, Max "_s}, 1},
        {QString(), QString(), {u"Muster, Max"_s, u"Max Muster"_s}, 0},
    };
    for (const Case& c : cases) {
        const auto choices = ContactDialog::fileAsChoices(c.current, u"Muster"_s, u"Max"_s, c.company);
        EXPECT_EQ(choices.items, c.items) << c.current.toStdString();
        EXPECT_EQ(choices.selected, c.selected) << c.current.toStdString();
    }
}

// The company choice is "Mustermann, Maximilian [" (24 characters) plus 50 plus "]", which is 75
// characters, so left(60) cuts it. Every item must fit the 60-character column.
TEST(ContactDialogRules, buildFileAsChoices_cutsEveryChoiceToTheColumn)
{
    const QString company(50, u'C');
    const auto choices = ContactDialog::fileAsChoices(QString(), u"Mustermann"_s, u"Maximilian"_s, company);
    ASSERT_EQ(choices.items.size(), 3);
    EXPECT_EQ(choices.items.at(2), (u"Mustermann, Maximilian ["_s + company + u"]"_s).left(60));
    for (const QString& item : choices.items)
        EXPECT_LE(item.size(), 60) << item.toStdString();
    // A stored save-as text that was cut the same way is recognised.
    const auto again = ContactDialog::fileAsChoices(choices.items.at(2), u"Mustermann"_s, u"Maximilian"_s, company);
    // Three items, not four: the cut text given back as current matches the cut company choice, so
    // it is moved rather than added a second time.
    EXPECT_EQ(again.items.size(), 3);
    EXPECT_EQ(again.items.at(again.selected), choices.items.at(2));
}

// Input is complete when at least one of mobile, phone or fax is non-blank after trimming, and the
// save-as text still has two or more characters after trimming. " M  " trims to "M" and fails.
// Tabs and spaces alone count as no number.
TEST(ContactDialogRules, checkInput_needsANumberAndTwoCharacters)
{
    struct Case
    {
        QString mobile, phone, fax, fileAs;
        bool ok;
    };
    const QList<Case> cases = {
        {u"0171"_s, {}, {}, u"Mu"_s, true},
        {{}, u"030"_s, {}, u"Muster"_s, true},
        {{}, {}, u"040"_s, u"Muster"_s, true},
        {{}, {}, {}, u"Muster, Max"_s, false}, // name without any number
        {u"  "_s, u"\t"_s, u" "_s, u"Muster"_s, false},
        {u"0171"_s, {}, {}, u"M"_s, false}, // one character
        {u"0171"_s, {}, {}, u" M  "_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContactDialog::inputComplete(c.mobile, c.phone, c.fax, c.fileAs), c.ok) << c.fileAs.toStdString();
}

TEST(DateField, readsWhatIsTypedAndTheCalendarPicksADay)
{
    // parse trims the text and takes day and month with or without a leading zero, but only a
    // four-digit year.
    EXPECT_EQ(DateField::parse(u" 16.12.1980 "_s), ContactDate(QDate(1980, 12, 16)));
    EXPECT_EQ(DateField::parse(u"1.2.1980"_s), ContactDate(QDate(1980, 2, 1)));
    // A year-less "D.M." is accepted when that day exists in some year, so 29.2. passes while
    // 29.02.1981 (not a leap year) and 31.4. fail.
    EXPECT_EQ(DateField::parse(u"29.2."_s), ContactDate::withoutYear(2, 29)) << "a day without its year";
    // Empty text is a valid empty date, unlike malformed text, which yields no value at all.
    EXPECT_EQ(DateField::parse(QString()), ContactDate()) << "empty: no date";
    for (const QString& wrong :
         {u"29.02.1981"_s, u"16.12.80"_s, u"1980-12-16"_s, u"16.12.1980x"_s, u"31.4."_s, u"16.12"_s})
        EXPECT_FALSE(DateField::parse(wrong).has_value()) << wrong.toStdString();

    // Shown so the calendar menu can become visible. setDate writes day and month with two digits,
    // plus a trailing dot and no year for a year-less date.
    DateField field;
    field.show();
    field.setDate(ContactDate::withoutYear(12, 16));
    EXPECT_EQ(field.text(), u"16.12."_s);
    field.setDate(ContactDate(QDate(1980, 12, 16)));
    EXPECT_EQ(field.text(), u"16.12.1980"_s);
    QAction* pick = field.findChild<QAction*>(u"pickDate"_s);
    ASSERT_NE(pick, nullptr);
    pick->trigger();
    // The menu is checked by polling for up to 2000 ms, so it need not be visible the moment
    // trigger returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.calendarMenu()->isVisible(); }, 2000));
    EXPECT_EQ(field.calendar()->selectedDate(), QDate(1980, 12, 16)) << "the calendar opens on the date typed";
    // Emitting clicked runs the same path as clicking a day, without needing the day's position on
    // screen; the picked date is written zero-padded and the menu closes.
    emit field.calendar()->clicked(QDate(1981, 3, 5));
    EXPECT_EQ(field.text(), u"05.03.1981"_s);
    EXPECT_FALSE(field.calendarMenu()->isVisible());
    field.setDate(ContactDate());
    EXPECT_TRUE(field.text().isEmpty());
}

// Gives each dialog test its own initialized database, an own-contacts reader filling m_tree, and
// the store the dialogs save through.
class ContactDialogTest : public DatabaseFixture
{
protected:
    // The order is required: the database must be started and initialized before the reader and
    // the store are built on it and its connection.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        Database& db = start();
        ASSERT_TRUE(db.initialize(QString()));
        m_own = std::make_unique<OwnContacts>(db, m_tree);
        m_store = std::make_unique<OwnContactStore>(db.connection());
    }

    // kontaktId 0 asks for a new contact; group is the target folder, with 0 for the root. The
    // dialog is shown so visibility, widths and key clicks behave as on screen.
    std::unique_ptr<ContactDialog> form(qint32 kontaktId, ContactSource source, qint32 group)
    {
        const ContactDialogRequest request {kontaktId, source, group, {}};
        auto f = std::make_unique<ContactDialog>(request, *m_database, *m_store, m_prompts);
        f->show();
        return f;
    }

    void fill(ContactDialog& f, const QString& first, const QString& last, const QString& mobile)
    {
        // setText: the key simulation knows no characters beyond Latin-1.
        child<QLineEdit>(f, u"firstNameEdit"_s)->setText(first);
        child<QLineEdit>(f, u"lastNameEdit"_s)->setText(last);
        child<QLineEdit>(f, u"mobileEdit"_s)->setText(mobile);
    }

    // Inserts a folder row and returns the highest ID as its id. The name is placed inside double
    // quotes in the SQL text, so callers pass names without a double quote.
    qint32 addFolder(const QString& name)
    {
        FileProbe probe(m_database->filePath());
        EXPECT_EQ(probe.exec(u"INSERT INTO gruppen (groupname) VALUES (\""_s + name + u"\")"_s), QString());
        return probe.rows(u"SELECT MAX(ID) FROM gruppen"_s).value(0).toInt();
    }

    // Each result row comes back as its fields joined by '|', with NULL as an empty field, as in
    // "G0|".
    QStringList rows(const QString& jet) { return FileProbe(m_database->filePath()).rows(jet); }

    ContactTreeModel m_tree;
    std::unique_ptr<OwnContacts> m_own;
    std::unique_ptr<OwnContactStore> m_store;
};

// OK starts disabled because nothing is typed. Typing fills the save-as choices by the
// fileAsChoices rule and keeps OK in step with the inputComplete rule after every change.
TEST_F(ContactDialogTest, newDialog_controlsCaptionsAndOkRuleWhileTyping)
{
    auto f = form(0, ContactSource::OwnContacts, 0);
    EXPECT_EQ(f->windowTitle(), u"Adresse anlegen"_s);
    EXPECT_EQ(child<QPushButton>(*f, u"okButton"_s)->text(), u"OK"_s);
    EXPECT_EQ(child<QPushButton>(*f, u"cancelButton"_s)->text(), u"Abbrechen"_s);
    EXPECT_TRUE(child<QPushButton>(*f, u"okButton"_s)->isDefault());
    EXPECT_TRUE(child<DateField>(*f, u"birthdayEdit"_s)->text().isEmpty()) << "no made-up birthday";
    EXPECT_EQ(child<QComboBox>(*f, u"salutationCombo"_s)->count(), 2);
    EXPECT_FALSE(child<QPushButton>(*f, u"okButton"_s)->isEnabled());

    QTest::keyClicks(child<QLineEdit>(*f, u"firstNameEdit"_s), u"Max"_s);
    QTest::keyClicks(child<QLineEdit>(*f, u"lastNameEdit"_s), u"Muster"_s);
    QTest::keyClicks(child<QLineEdit>(*f, u"companyEdit"_s), u"ACME"_s);
    // Three choices because the company is non-blank; with nothing stored yet, the first choice is
    // selected.
    ASSERT_EQ(child<QComboBox>(*f, u"fileAsCombo"_s)->count(), 3);
    EXPECT_EQ(child<QComboBox>(*f, u"fileAsCombo"_s)->itemText(2), u"Muster, Max [ACME]"_s);
    EXPECT_EQ(child<QComboBox>(*f, u"fileAsCombo"_s)->currentText(), u"Muster, Max"_s);
    EXPECT_FALSE(child<QPushButton>(*f, u"okButton"_s)->isEnabled()); // a name but no number

    // A fax number alone is enough to enable OK.
    QTest::keyClicks(child<QLineEdit>(*f, u"faxEdit"_s), u"040 1"_s);
    EXPECT_TRUE(child<QPushButton>(*f, u"okButton"_s)->isEnabled());
    child<QComboBox>(*f, u"fileAsCombo"_s)->setCurrentIndex(1);
    EXPECT_EQ(f->fileAs(), u"Max Muster"_s);
    // "X" is one character, below the two the rule needs, so OK turns off again.
    child<QComboBox>(*f, u"fileAsCombo"_s)->setEditText(u"X"_s);
    EXPECT_FALSE(child<QPushButton>(*f, u"okButton"_s)->isEnabled());
}

TEST_F(ContactDialogTest, save_underRootGivesNullGroupAndInFolderGivesThatFolder)
{
    const qint32 folder = addFolder(u"Kunden"_s);
    // Group 0 and group 1 (the folder row the database starts with) are both stored as NULL, that
    // is under the root; any other folder keeps its id.
    for (qint32 group : {0, 1, folder}) {
        auto f = form(0, ContactSource::OwnContacts, group);
        fill(*f, u"Max"_s, u"G"_s + QString::number(group), u"0171"_s);
        child<QPushButton>(*f, u"okButton"_s)->click();
        EXPECT_EQ(f->result(), QDialog::Accepted);
    }
    EXPECT_EQ(rows(u"SELECT lastname, [group] FROM kontakte ORDER BY ID"_s),
              (QStringList {u"G0|"_s, u"G1|"_s, u"G%1|%1"_s.arg(folder)}));

    // Reads the own contacts back into m_tree to check where the saved rows appear: the folder is
    // the first root child, with its contact below it.
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    const ContactNode* root = m_tree.topLevelRoot(ContactSource::OwnContacts);
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children.at(0)->entry->folderName(), u"Kunden"_s);
    EXPECT_EQ(root->children.at(0)->children.at(0)->entry->fileAs(), u"G%1, Max"_s.arg(folder));
    EXPECT_EQ(root->children.at(1)->entry->fileAs(), u"G0, Max"_s);
}

// For a source other than own contacts, OK still accepts the dialog, but no row is written.
TEST_F(ContactDialogTest, save_otherSourceSavesNothing)
{
    auto f = form(0, ContactSource::Outlook, 0);
    fill(*f, u"Max"_s, u"Muster"_s, u"0171"_s);
    child<QPushButton>(*f, u"okButton"_s)->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte"_s), QStringList {u"0"_s});
}

// Birthdays are stored as ISO text at midnight, and an empty field is stored as NULL. A malformed
// or impossible date refuses the save with one error naming the expected format. Each case uses
// its own last name "Nr<n>" so its row can be found.
TEST_F(ContactDialogTest, birthday_isTakenAsTypedAndEmptyMeansNone)
{
    const struct
    {
        const char* typed;
        bool saved;
        const char* stored; // "" for NULL
    } cases[] = {
        {"16.12.1980", true, "1980-12-16T00:00:00.000"},
        {"1.2.1980", true, "1980-02-01T00:00:00.000"},
        {"", true, ""},
        {"02.01.1900", true, "1900-01-02T00:00:00.000"},
        // A day without its year is stored in the year that reads back as
        // such.
        {"29.02.", true, "1604-02-29T00:00:00.000"},
        {"31.02.1980", false, ""},
        {"16.12.80", false, ""},
        {"morgen", false, ""},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared per case so the size check counts only this attempt's errors.
        m_prompts.errors.clear();
        auto f = form(0, ContactSource::OwnContacts, 0);
        fill(*f, u"Max"_s, u"Nr%1"_s.arg(++row), u"0171"_s);
        DateField* birthday = child<DateField>(*f, u"birthdayEdit"_s);
        QTest::keyClicks(birthday, QString::fromUtf8(c.typed));
        child<QPushButton>(*f, u"okButton"_s)->click();
        EXPECT_EQ(f->result() == QDialog::Accepted, c.saved);
        if (!c.saved) {
            ASSERT_EQ(m_prompts.errors.size(), 1);
            EXPECT_TRUE(m_prompts.errors[0].contains(u"TT.MM.JJJJ"_s)) << m_prompts.errors[0].toStdString();
            EXPECT_TRUE(f->isVisible()) << "what was typed can be corrected";
            EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte WHERE lastname='Nr%1'"_s.arg(row)), QStringList {u"0"_s});
            continue;
        }
        EXPECT_EQ(rows(u"SELECT birthday FROM kontakte WHERE lastname='Nr%1'"_s.arg(row)),
                  QStringList {QString::fromUtf8(c.stored)});
    }
}

// Round trip of quotes, semicolons, apostrophes, non-Latin letters and an emoji. The edit dialog
// is opened with group 0, and the stored folder must survive, so an existing contact is not moved
// by the group in the request.
TEST_F(ContactDialogTest, edit_loadsAsStoredAndUpdatesWithoutMovingTheContact)
{
    const qint32 folder = addFolder(u"F"_s);
    const QString first = u"Zoë \"Zo\"; 😀"_s;
    const QString last = u"O'Brien-Größe"_s;
    {
        auto f = form(0, ContactSource::OwnContacts, folder);
        // The salutation is typed into the combo's editable line, not chosen from its two entries.
        QTest::keyClicks(child<QComboBox>(*f, u"salutationCombo"_s)->lineEdit(), u"Frau"_s);
        fill(*f, first, last, u"+49 (171) 5'5;5"_s);
        child<QLineEdit>(*f, u"phoneEdit"_s)->setText(u"\"030\""_s);
        child<QPushButton>(*f, u"okButton"_s)->click();
        ASSERT_EQ(f->result(), QDialog::Accepted);
    }
    // Only one contact exists, so the first ID is the one just saved.
    const qint32 id = rows(u"SELECT ID FROM kontakte"_s).value(0).toInt();

    auto f = form(id, ContactSource::OwnContacts, 0);
    EXPECT_EQ(f->windowTitle(), u"Adresse bearbeiten"_s);
    EXPECT_EQ(child<QLineEdit>(*f, u"firstNameEdit"_s)->text(), first);
    EXPECT_EQ(child<QLineEdit>(*f, u"lastNameEdit"_s)->text(), last);
    EXPECT_EQ(child<QComboBox>(*f, u"salutationCombo"_s)->currentText(), u"Frau"_s);
    EXPECT_EQ(child<QLineEdit>(*f, u"mobileEdit"_s)->text(), u"+49 (171) 5'5;5"_s);
    EXPECT_EQ(child<QLineEdit>(*f, u"phoneEdit"_s)->text(), u"\"030\""_s);
    EXPECT_TRUE(child<DateField>(*f, u"birthdayEdit"_s)->text().isEmpty()) << "no date stored, none shown";
    // With no save-as text typed, the first choice "Last, First" was stored and is loaded again.
    EXPECT_EQ(child<QComboBox>(*f, u"fileAsCombo"_s)->currentText(), last + u", "_s + first);
    EXPECT_EQ(f->fileAs(), last + u", "_s + first);
    EXPECT_TRUE(child<QPushButton>(*f, u"okButton"_s)->isEnabled());

    child<QLineEdit>(*f, u"companyEdit"_s)->setText(u"ACME"_s);
    child<QComboBox>(*f, u"fileAsCombo"_s)->setEditText(u"Chef; \"Boss\""_s);
    child<QPushButton>(*f, u"okButton"_s)->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(rows(u"SELECT fileas, companyname, [group] FROM kontakte"_s),
              QStringList {u"Chef; \"Boss\"|ACME|%1"_s.arg(folder)});
}

// Every text field, and the editable line of both combos, must be wide enough for 60 average
// characters and must stop typing at 60: of 75 typed, 60 are kept.
TEST_F(ContactDialogTest, fieldsTakeNoMoreThanTheirColumnAndLongNamesSave)
{
    auto f = form(0, ContactSource::OwnContacts, 0);
    QList<QLineEdit*> edits;
    for (const char* name : {"companyEdit", "firstNameEdit", "lastNameEdit", "mobileEdit", "phoneEdit", "faxEdit"})
        edits << child<QLineEdit>(*f, QString::fromLatin1(name));
    edits << child<QComboBox>(*f, u"salutationCombo"_s)->lineEdit()
          << child<QComboBox>(*f, u"fileAsCombo"_s)->lineEdit();
    for (QLineEdit* edit : edits) {
        EXPECT_GE(edit->width(), edit->fontMetrics().averageCharWidth() * 60)
            << edit->objectName().toStdString() << ": the longest value is visible";
        QTest::keyClicks(edit, QString(75, u'7'));
        EXPECT_EQ(edit->text().size(), 60) << edit->objectName().toStdString();
    }

    // Names that make the company choice longer than the column.
    auto g = form(0, ContactSource::OwnContacts, 0);
    // "Mustermann, Maximilian [" (24) + 45 + "]" is 70 characters, so the company choice is cut to
    // 60 and must still save without an error.
    child<QLineEdit>(*g, u"companyEdit"_s)->setText(QString(45, u'A'));
    fill(*g, u"Maximilian"_s, u"Mustermann"_s, u"0171"_s);
    QComboBox* fileAs = child<QComboBox>(*g, u"fileAsCombo"_s);
    ASSERT_EQ(fileAs->count(), 3);
    fileAs->setCurrentIndex(2);
    EXPECT_EQ(fileAs->currentText().size(), 60);
    child<QPushButton>(*g, u"okButton"_s)->click();
    EXPECT_EQ(g->result(), QDialog::Accepted);
    EXPECT_TRUE(m_prompts.errors.isEmpty()) << m_prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(rows(u"SELECT fileas FROM kontakte"_s), QStringList {fileAs->currentText()});
}

TEST_F(ContactDialogTest, databaseError_isShownAndDialogKeepsTheTypedData)
{
    auto f = form(0, ContactSource::OwnContacts, 0);
    fill(*f, u"Max"_s, u"Muster"_s, u"0171"_s);
    // Dropping the table through the probe makes the next save fail inside the dialog.
    ASSERT_EQ(FileProbe(m_database->filePath()).exec(u"DROP TABLE kontakte"_s), QString());
    child<QPushButton>(*f, u"okButton"_s)->click();
    ASSERT_EQ(m_prompts.errors.size(), 1);
    EXPECT_TRUE(m_prompts.errors[0].startsWith(u"Der Kontakt konnte nicht gespeichert werden."_s))
        << m_prompts.errors[0].toStdString();
    // The dialog is neither accepted nor closed, so every typed value stays for another try.
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(child<QLineEdit>(*f, u"firstNameEdit"_s)->text(), u"Max"_s);
    EXPECT_EQ(child<QLineEdit>(*f, u"mobileEdit"_s)->text(), u"0171"_s);
    EXPECT_EQ(child<QComboBox>(*f, u"fileAsCombo"_s)->currentText(), u"Muster, Max"_s);
}

// Another workstation deletes either the contact being edited or the target folder of a new
// contact while the dialog is open. One question is asked. Yes stores the typed data: the edited
// contact in its old folder, the new contact under the root (NULL group). No stores nothing.
// Either way the dialog is accepted.
TEST_F(ContactDialogTest, deletedElsewhere_isToldAndTheUserDecidesWhetherTheTypedDataIsStoredAnew)
{
    const qint32 folder = addFolder(u"Kunden"_s);
    const struct
    {
        const char* name;
        bool editing; // else a new contact for the folder
        bool storeAnew;
        QStringList rows;
    } cases[] = {
        {"edited contact, stored anew", true, true, {u"Neu|0171 9|%1"_s.arg(folder)}},
        {"edited contact, dropped", true, false, {}},
        {"new contact, folder gone, under the root", false, true, {u"Neu|0171 9|"_s}},
        {"new contact, folder gone, dropped", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileProbe probe(m_database->filePath());
        // Each case starts with no contacts, so the row check sees only this case's result.
        ASSERT_EQ(probe.exec(u"DELETE FROM kontakte"_s), QString());
        qint32 folderId = folder;
        if (!c.editing) {
            // New-contact cases get a fresh folder, deleted below; edit cases instead store one
            // contact in the folder from the start.
            folderId = addFolder(u"Weg"_s);
        } else {
            ASSERT_EQ(probe.exec(u"INSERT INTO kontakte (lastname, fileas, phone, [group]) VALUES "
                                 u"(\"Alt\", \"Alt\", \"0171 1\", %1)"_s.arg(folder)),
                      QString());
        }
        const qint32 id = c.editing ? rows(u"SELECT ID FROM kontakte"_s).value(0).toInt() : 0;
        auto f = form(id, ContactSource::OwnContacts, folderId);
        fill(*f, u"Max"_s, u"Neu"_s, u"0171 9"_s);
        child<QComboBox>(*f, u"fileAsCombo"_s)->setEditText(u"Neu"_s);
        // The other workstation deletes while the dialog is open.
        ASSERT_EQ(probe.exec(c.editing ? u"DELETE FROM kontakte"_s
                                       : u"DELETE FROM gruppen WHERE ID=%1"_s.arg(folderId)),
                  QString());
        m_prompts.questions.clear();
        // The recorded prompt answers the question with this value.
        m_prompts.confirmAnswer = c.storeAnew;
        child<QPushButton>(*f, u"okButton"_s)->click();
        ASSERT_EQ(m_prompts.questions.size(), 1);
        EXPECT_TRUE(m_prompts.questions[0].startsWith(
            c.editing ? u"Der Kontakt wurde inzwischen an einem anderen Arbeitsplatz gelöscht.\n\n"_s
                      : u"Der Ordner wurde inzwischen an einem anderen Arbeitsplatz gelöscht.\n\n"_s))
            << m_prompts.questions[0].toStdString();
        EXPECT_EQ(f->result(), QDialog::Accepted) << "the tree is read again either way";
        EXPECT_EQ(rows(u"SELECT fileas, phone, [group] FROM kontakte"_s), c.rows);
        EXPECT_TRUE(m_prompts.errors.isEmpty()) << m_prompts.errors.join(u'\n').toStdString();
    }
}

// The contact is deleted before the dialog opens. Building the dialog reports exactly one error,
// and the dialog then closes itself with the Accepted result. The close is awaited for up to 2000
// ms.
TEST_F(ContactDialogTest, deletedElsewhere_beforeTheDialogOpensIsToldAndClosesIt)
{
    ASSERT_EQ(FileProbe(m_database->filePath())
                  .exec(u"INSERT INTO kontakte (lastname, fileas, phone) VALUES (\"Alt\", \"Alt\", \"0171\")"_s),
              QString());
    const qint32 id = rows(u"SELECT ID FROM kontakte"_s).value(0).toInt();
    ASSERT_EQ(FileProbe(m_database->filePath()).exec(u"DELETE FROM kontakte"_s), QString());
    auto f = form(id, ContactSource::OwnContacts, 0);
    EXPECT_EQ(m_prompts.errors,
              QStringList {u"Der Kontakt wurde inzwischen an einem anderen Arbeitsplatz gelöscht."_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->isVisible(); }, 2000));
    EXPECT_EQ(f->result(), QDialog::Accepted);
}

} // namespace
