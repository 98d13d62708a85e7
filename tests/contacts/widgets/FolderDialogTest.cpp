/*
 * Tests the folder dialog on a freshly initialized database. OK needs a non-blank name. A new
 * folder is stored exactly as typed, including surrounding spaces. An existing folder is loaded
 * and renamed, and another source stores nothing. The name field stops at 60 characters, and a
 * database failure shows one error while the dialog keeps the name. ID 1 is the folder the
 * database starts with, so new folders are read back with ID>1.
 */
#include "contacts/widgets/FolderDialog.h"

#include "common/ChildLookup.h"
#include "database/DatabaseTestKit.h"
#include "database/FolderStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class FolderDialogTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_TRUE(start().initialize(QString()));
    }

    // Group 0 asks for a new folder. Each dialog gets a FolderStore built on the current
    // connection.
    std::unique_ptr<FolderDialog> form(qint32 group, ContactSource source = ContactSource::OwnContacts)
    {
        m_store = std::make_unique<FolderStore>(m_database->connection());
        auto f = std::make_unique<FolderDialog>(FolderDialogRequest {source, group}, *m_database, *m_store, m_prompts);
        f->show();
        return f;
    }

    QStringList rows(const QString& jet) { return FileProbe(m_database->filePath()).rows(jet); }

    std::unique_ptr<FolderStore> m_store;
};

TEST_F(FolderDialogTest, newFolder_okNeedsANameAndInsertsItAsTyped)
{
    auto f = form(0);
    EXPECT_EQ(f->windowTitle(), u"Ordner anlegen"_s);
    EXPECT_FALSE(child<QPushButton>(*f, u"okButton"_s)->isEnabled());
    // Spaces alone count as no name.
    QTest::keyClicks(child<QLineEdit>(*f, u"folderNameEdit"_s), u"   "_s);
    EXPECT_FALSE(child<QPushButton>(*f, u"okButton"_s)->isEnabled());
    // The spaces, quotes, semicolon, umlaut and emoji must all be stored unchanged.
    child<QLineEdit>(*f, u"folderNameEdit"_s)->setText(u" Kunden \"Süd\"; 😀 "_s);
    EXPECT_TRUE(child<QPushButton>(*f, u"okButton"_s)->isEnabled());
    child<QPushButton>(*f, u"okButton"_s)->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(rows(u"SELECT groupname FROM gruppen WHERE ID>1"_s), QStringList {u" Kunden \"Süd\"; 😀 "_s});
}

TEST_F(FolderDialogTest, editFolder_loadsAndRenames_otherSourceSavesNothing)
{
    ASSERT_EQ(FileProbe(m_database->filePath()).exec(u"INSERT INTO gruppen (groupname) VALUES (\"Alt\")"_s), QString());
    const qint32 id = rows(u"SELECT MAX(ID) FROM gruppen"_s).value(0).toInt();

    auto f = form(id);
    EXPECT_EQ(f->windowTitle(), u"Ordner bearbeiten"_s);
    EXPECT_EQ(child<QLineEdit>(*f, u"folderNameEdit"_s)->text(), u"Alt"_s);
    child<QLineEdit>(*f, u"folderNameEdit"_s)->setText(u"Neu"_s);
    child<QPushButton>(*f, u"okButton"_s)->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);

    // A source other than own contacts saves nothing, so only the start folder and the renamed one
    // remain.
    auto other = form(0, ContactSource::Outlook);
    child<QLineEdit>(*other, u"folderNameEdit"_s)->setText(u"Outlook"_s);
    child<QPushButton>(*other, u"okButton"_s)->click();
    EXPECT_EQ(rows(u"SELECT groupname FROM gruppen ORDER BY ID"_s), (QStringList {u"Kontakte"_s, u"Neu"_s}));
}

TEST_F(FolderDialogTest, nameTakesNoMoreThanTheColumnAndSaves)
{
    auto f = form(0);
    QLineEdit* name = child<QLineEdit>(*f, u"folderNameEdit"_s);
    EXPECT_GE(name->width(), name->fontMetrics().averageCharWidth() * 60) << "the longest name is visible";
    // 76 characters typed, 60 kept.
    QTest::keyClicks(child<QLineEdit>(*f, u"folderNameEdit"_s), QString(76, u'k'));
    EXPECT_EQ(child<QLineEdit>(*f, u"folderNameEdit"_s)->text(), QString(60, u'k'));
    child<QPushButton>(*f, u"okButton"_s)->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(m_prompts.errors.isEmpty()) << m_prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(rows(u"SELECT groupname FROM gruppen WHERE ID>1"_s), QStringList {QString(60, u'k')});
}

TEST_F(FolderDialogTest, databaseError_isShownAndDialogKeepsTheName)
{
    auto f = form(0);
    child<QLineEdit>(*f, u"folderNameEdit"_s)->setText(u"Kunden"_s);
    // With the table gone, the save fails inside the dialog.
    ASSERT_EQ(FileProbe(m_database->filePath()).exec(u"DROP TABLE gruppen"_s), QString());
    child<QPushButton>(*f, u"okButton"_s)->click();
    ASSERT_EQ(m_prompts.errors.size(), 1);
    EXPECT_TRUE(m_prompts.errors[0].startsWith(u"Der Ordner konnte nicht gespeichert werden."_s))
        << m_prompts.errors[0].toStdString();
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(child<QLineEdit>(*f, u"folderNameEdit"_s)->text(), u"Kunden"_s);
}

} // namespace
