#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContacts.h"
#include "contacts/widgets/ContactDialog.h"
#include "database/DatabaseTestKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

TEST(TAdressenFormChoices, buildFileAsChoices_namesCompanyAndCurrentText)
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

TEST(TAdressenFormChoices, checkInput_needsANumberAndTwoCharacters)
{
    struct Case
    {
        QString mobil, festnetz, fax, fileas;
        bool ok;
    };
    const QList<Case> cases = {
        {u"0171"_s, {}, {}, u"Mu"_s, true},
        {{}, u"030"_s, {}, u"Muster"_s, true},
        {{}, {}, u"040"_s, u"Muster"_s, true},
        {{}, {}, {}, u"Muster, Max"_s, false},  // name without any number
        {u"  "_s, u"\t"_s, u" "_s, u"Muster"_s, false},
        {u"0171"_s, {}, {}, u"M"_s, false},     // one character
        {u"0171"_s, {}, {}, u" M  "_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContactDialog::CheckInput(c.mobil, c.festnetz, c.fax, c.fileAs), c.ok) << c.fileAs.toStdString();
}

class TAdressenFormTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        Database& db = start();
        ASSERT_TRUE(db.initialize(QString()));
        m_own = std::make_unique<OwnContacts>(*m_dm, db, m_tree);
    }

    std::unique_ptr<ContactDialog> form(qint32 kontaktId, ContactSource source, qint32 group)
    {
        auto f = std::make_unique<ContactDialog>(*m_dm, *m_database, m_prompts);
        f->contactId = kontaktId;
        f->source = source;
        f->folderId = group;
        f->show();
        return f;
    }

    void fill(ContactDialog& f, const QString& first, const QString& last, const QString& mobile)
    {
        // setText: the key simulation knows no characters beyond Latin-1.
        f.Edt_vorname->setText(first);
        f.Edt_nachname->setText(last);
        f.Edt_mobil->setText(mobile);
    }

    qint32 addFolder(const QString& name)
    {
        FileProbe probe(m_database->filePath());
        EXPECT_EQ(probe.exec(u"INSERT INTO gruppen (groupname) VALUES (\""_s + name + u"\")"_s), QString());
        return probe.rows(u"SELECT MAX(ID) FROM gruppen"_s).value(0).toInt();
    }

    QStringList rows(const QString& jet) { return FileProbe(m_database->filePath()).rows(jet); }

    ContactTreeModel m_tree;
    std::unique_ptr<OwnContacts> m_own;
};

TEST_F(TAdressenFormTest, newDialog_controlsCaptionsAndOkRuleWhileTyping)
{
    auto f = form(0, ContactSource::OwnContacts, 0);
    EXPECT_EQ(f->windowTitle(), u"Adresse anlegen"_s);
    EXPECT_EQ(f->btn_OK->text(), u"OK"_s);
    EXPECT_EQ(f->btn_cancel->text(), u"Abbrechen"_s);
    EXPECT_TRUE(f->btn_OK->isDefault());
    EXPECT_EQ(f->DateTimeP_birthday->date(), QDate(1900, 1, 1));
    EXPECT_EQ(f->Combo_anrede->count(), 2);
    EXPECT_FALSE(f->btn_OK->isEnabled());

    QTest::keyClicks(f->Edt_vorname, u"Max"_s);
    QTest::keyClicks(f->Edt_nachname, u"Muster"_s);
    QTest::keyClicks(f->Edt_firma, u"ACME"_s);
    ASSERT_EQ(f->cmb_fileas->count(), 3);
    EXPECT_EQ(f->cmb_fileas->itemText(2), u"Muster, Max [ACME]"_s);
    EXPECT_EQ(f->cmb_fileas->currentText(), u"Muster, Max"_s);
    EXPECT_FALSE(f->btn_OK->isEnabled()); // a name but no number

    QTest::keyClicks(f->Edt_fax, u"040 1"_s);
    EXPECT_TRUE(f->btn_OK->isEnabled());
    f->cmb_fileas->setCurrentIndex(1);
    EXPECT_EQ(f->fileAs, u"Max Muster"_s);
    f->cmb_fileas->setEditText(u"X"_s);
    EXPECT_FALSE(f->btn_OK->isEnabled());
}

TEST_F(TAdressenFormTest, save_underRootGivesNullGroupAndInFolderGivesThatFolder)
{
    const qint32 folder = addFolder(u"Kunden"_s);
    for (qint32 group : {0, 1, folder}) {
        auto f = form(0, ContactSource::OwnContacts, group);
        fill(*f, u"Max"_s, u"G"_s + QString::number(group), u"0171"_s);
        f->btn_OK->click();
        EXPECT_EQ(f->result(), QDialog::Accepted);
    }
    EXPECT_EQ(rows(u"SELECT lastname, [group] FROM kontakte ORDER BY ID"_s),
              (QStringList{u"G0|"_s, u"G1|"_s, u"G%1|%1"_s.arg(folder)}));

    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    const ContactNode* root = m_tree.topLevelRoot(ContactSource::OwnContacts);
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children.at(0)->entry->folderName, u"Kunden"_s);
    EXPECT_EQ(root->children.at(0)->children.at(0)->entry->fileAs, u"G%1, Max"_s.arg(folder));
    EXPECT_EQ(root->children.at(1)->entry->fileAs, u"G0, Max"_s);
}

TEST_F(TAdressenFormTest, save_otherSourceSavesNothing)
{
    auto f = form(0, ContactSource::Outlook, 0);
    fill(*f, u"Max"_s, u"Muster"_s, u"0171"_s);
    f->btn_OK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM kontakte"_s), QStringList{u"0"_s});
}

TEST_F(TAdressenFormTest, birthdayPicker_defaultMeansNoneAndNextDayIsKept)
{
    for (const QDate& date : {QDate(1900, 1, 1), QDate(1900, 1, 2)}) {
        auto f = form(0, ContactSource::OwnContacts, 0);
        fill(*f, u"Max"_s, date.toString(u"dd"_s), u"0171"_s);
        f->DateTimeP_birthday->setDate(date);
        f->btn_OK->click();
    }
    ASSERT_TRUE(m_own->read(OwnContactsReadMode::Background, false).ok);
    const ContactNode* root = m_tree.topLevelRoot(ContactSource::OwnContacts);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children.at(0)->entry->birthday, 0.0);
    EXPECT_EQ(root->children.at(1)->entry->birthday, QDate(1900, 1, 2));
}

TEST_F(TAdressenFormTest, edit_loadsAsStoredAndUpdatesWithoutMovingTheContact)
{
    const qint32 folder = addFolder(u"F"_s);
    const QString first = u"Zoë \"Zo\"; 😀"_s;
    const QString last = u"O'Brien-Größe"_s;
    {
        auto f = form(0, ContactSource::OwnContacts, folder);
        QTest::keyClicks(f->Combo_anrede->lineEdit(), u"Frau"_s);
        fill(*f, first, last, u"+49 (171) 5'5;5"_s);
        f->Edt_festnetz->setText(u"\"030\""_s);
        f->btn_OK->click();
        ASSERT_EQ(f->result(), QDialog::Accepted);
    }
    const qint32 id = rows(u"SELECT ID FROM kontakte"_s).value(0).toInt();

    auto f = form(id, ContactSource::OwnContacts, 0);
    EXPECT_EQ(f->windowTitle(), u"Adresse bearbeiten"_s);
    EXPECT_EQ(f->Edt_vorname->text(), first);
    EXPECT_EQ(f->Edt_nachname->text(), last);
    EXPECT_EQ(f->Combo_anrede->currentText(), u"Frau"_s);
    EXPECT_EQ(f->Edt_mobil->text(), u"+49 (171) 5'5;5"_s);
    EXPECT_EQ(f->Edt_festnetz->text(), u"\"030\""_s);
    EXPECT_EQ(f->DateTimeP_birthday->date(), QDate(1900, 1, 1));
    EXPECT_EQ(f->cmb_fileas->currentText(), last + u", "_s + first);
    EXPECT_EQ(f->fileAs, last + u", "_s + first);
    EXPECT_TRUE(f->btn_OK->isEnabled());

    f->Edt_firma->setText(u"ACME"_s);
    f->cmb_fileas->setEditText(u"Chef; \"Boss\""_s);
    f->btn_OK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(rows(u"SELECT fileas, companyname, [group] FROM kontakte"_s),
              QStringList{u"Chef; \"Boss\"|ACME|%1"_s.arg(folder)});
}

TEST_F(TAdressenFormTest, databaseError_isShownAndDialogKeepsTheTypedData)
{
    auto f = form(0, ContactSource::OwnContacts, 0);
    fill(*f, u"Max"_s, u"Muster"_s, u"0171"_s);
    ASSERT_EQ(FileProbe(m_database->filePath()).exec(u"DROP TABLE kontakte"_s), QString());
    f->btn_OK->click();
    EXPECT_EQ(m_prompts.errors.size(), 1);
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Edt_vorname->text(), u"Max"_s);
    EXPECT_EQ(f->Edt_mobil->text(), u"0171"_s);
    EXPECT_EQ(f->cmb_fileas->currentText(), u"Muster, Max"_s);
}

} // namespace
