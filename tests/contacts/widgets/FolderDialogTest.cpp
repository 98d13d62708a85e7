#include "contacts/widgets/FolderDialog.h"
#include "database/DatabaseTestKit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TGruppenFormTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_TRUE(start().initialize(QString()));
    }

    std::unique_ptr<FolderDialog> form(qint32 group, ContactSource source = ContactSource::OwnContacts)
    {
        auto f = std::make_unique<FolderDialog>(*m_dm, *m_database, m_prompts);
        f->folderId = group;
        f->source = source;
        f->show();
        return f;
    }

    QStringList rows(const QString& jet) { return FileProbe(m_database->filePath()).rows(jet); }
};

TEST_F(TGruppenFormTest, newFolder_okNeedsANameAndInsertsItAsTyped)
{
    auto f = form(0);
    EXPECT_EQ(f->windowTitle(), u"Ordner anlegen"_s);
    EXPECT_FALSE(f->btn_OK->isEnabled());
    QTest::keyClicks(f->Edt_gruppenname, u"   "_s);
    EXPECT_FALSE(f->btn_OK->isEnabled());
    f->Edt_gruppenname->setText(u" Kunden \"Süd\"; 😀 "_s);
    EXPECT_TRUE(f->btn_OK->isEnabled());
    f->btn_OK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(rows(u"SELECT groupname FROM gruppen WHERE ID>1"_s), QStringList{u" Kunden \"Süd\"; 😀 "_s});
}

TEST_F(TGruppenFormTest, editFolder_loadsAndRenames_otherSourceSavesNothing)
{
    ASSERT_EQ(FileProbe(m_database->filePath()).exec(u"INSERT INTO gruppen (groupname) VALUES (\"Alt\")"_s), QString());
    const qint32 id = rows(u"SELECT MAX(ID) FROM gruppen"_s).value(0).toInt();

    auto f = form(id);
    EXPECT_EQ(f->windowTitle(), u"Ordner bearbeiten"_s);
    EXPECT_EQ(f->Edt_gruppenname->text(), u"Alt"_s);
    f->Edt_gruppenname->setText(u"Neu"_s);
    f->btn_OK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);

    auto other = form(0, ContactSource::Outlook);
    other->Edt_gruppenname->setText(u"Outlook"_s);
    other->btn_OK->click();
    EXPECT_EQ(rows(u"SELECT groupname FROM gruppen ORDER BY ID"_s), (QStringList{u"Kontakte"_s, u"Neu"_s}));
}

TEST_F(TGruppenFormTest, databaseError_isShownAndDialogKeepsTheName)
{
    auto f = form(0);
    f->Edt_gruppenname->setText(u"Kunden"_s);
    ASSERT_EQ(FileProbe(m_database->filePath()).exec(u"DROP TABLE gruppen"_s), QString());
    f->btn_OK->click();
    EXPECT_EQ(m_prompts.errors.size(), 1);
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Edt_gruppenname->text(), u"Kunden"_s);
}

} // namespace
