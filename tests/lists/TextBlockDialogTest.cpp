/*
 * Drives the dialog for entering a text block through its child widgets, found by object name,
 * with a TextBlocks list on a freshly initialized database behind it. The tests check the length
 * limits of the name and text fields and the running count in the text caption. They check which
 * name and text enable OK, what store refuses and in which order, and that a failing database
 * leaves the dialog open with the typed text kept. Stored rows are read straight from the database
 * file.
 */
#include "lists/widgets/TextBlockDialog.h"

#include "common/ChildLookup.h"
#include "database/DatabaseTestKit.h"
#include "lists/TextBlocks.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TextBlockDialogTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Initializes the started database with an empty QString argument, then hands it to
        // m_blocks, so the dialog's saves land in this database.
        ASSERT_TRUE(start().initialize(QString()));
        m_blocks.setDatabase(m_database.get());
    }

    QLineEdit* name() { return child<QLineEdit>(m_dialog, u"nameEdit"_s); }
    QPlainTextEdit* text() { return child<QPlainTextEdit>(m_dialog, u"textEdit"_s); }
    QPushButton* ok() { return child<QPushButton>(m_dialog, u"okButton"_s); }
    // The caption is the title of the group box around the text field, and it carries the
    // character count.
    QString caption() { return child<QGroupBox>(m_dialog, u"textGroup"_s)->title(); }
    QStringList rows()
    {
        return FileProbe(m_database->filePath()).rows(u"SELECT bezeichnung, nachricht FROM textbaustein"_s);
    }

    // m_blocks is declared before m_dialog, and members are built in declaration order, so the
    // dialog receives a list that is already constructed.
    TextBlocks m_blocks {m_log.sink()};
    TextBlockDialog m_dialog {m_blocks, m_prompts};
};

} // namespace

TEST_F(TextBlockDialogTest, fieldsKeepToTheirLimitsAndTheCaptionCounts)
{
    EXPECT_EQ(m_dialog.windowTitle(), u"Textbaustein erfassen"_s);
    EXPECT_EQ(caption(), u" Textbaustein "_s) << "before the first change";

    QTest::keyClicks(name(), QString(35, u'n'));
    // Of 35 keystrokes only 30 are kept; the name field takes no more than 30 characters.
    EXPECT_EQ(name()->text(), QString(30, u'n'));

    QTest::keyClicks(text(), u"a"_s);
    QTest::keyClick(text(), Qt::Key_Return);
    QTest::keyClicks(text(), u"b"_s);
    EXPECT_EQ(m_dialog.text(), u"a\nb"_s);
    EXPECT_EQ(caption(), u" Textbaustein 4 / 918 "_s) << "a line break counts as two";

    text()->setPlainText(QString(1000, u'x'));
    EXPECT_EQ(m_dialog.text(), QString(918, u'x')) << "pasted text is cut to what fits";
    EXPECT_EQ(caption(), u" Textbaustein 918 / 918 "_s);

    text()->setPlainText(QString(917, u'x'));
    text()->moveCursor(QTextCursor::End);
    // The 917 characters leave room for exactly one more. A line break needs two, and the emoji is
    // a surrogate pair of two UTF-16 units, so both are refused. Of "yz" only y fits, which brings
    // the count to 918.
    QTest::keyClick(text(), Qt::Key_Return);
    text()->insertPlainText(u"😀"_s);
    EXPECT_EQ(m_dialog.text(), QString(917, u'x')) << "neither a line break nor an emoji fits in one character";
    QTest::keyClicks(text(), u"yz"_s);
    EXPECT_EQ(m_dialog.text(), QString(917, u'x') + u'y');
    EXPECT_EQ(caption(), u" Textbaustein 918 / 918 "_s);
}

TEST_F(TextBlockDialogTest, okNeedsANameAndATextBeyondBlanks)
{
    const struct
    {
        QString name;
        QString text;
        bool enabled;
    } cases[] = {
        {u""_s, u""_s, false},           {u"Gruß"_s, u""_s, false},         {u""_s, u"Hallo"_s, false},
        {u"   "_s, u"Hallo"_s, false},   {u"Gruß"_s, u" \n\t"_s, false},    {u"\x01"_s, u"Hallo"_s, false},
        {u" Gruß "_s, u"Hallo"_s, true}, {u"Gruß"_s, u"\nHallo\n"_s, true},
    };
    // Each case sets both fields, then checks the live button state and the static okAllowed
    // against the same expectation, so any difference between the two shows up. A lone \x01 as the
    // name counts as blank, while blanks around a real name or line breaks around a real text are
    // allowed.
    for (const auto& c : cases) {
        name()->setText(c.name);
        text()->setPlainText(c.text);
        EXPECT_EQ(ok()->isEnabled(), c.enabled) << c.name.toStdString() << " / " << c.text.toStdString();
        EXPECT_EQ(TextBlockDialog::okAllowed(c.name, c.text), c.enabled);
    }
}

TEST_F(TextBlockDialogTest, storeChecksTheNameFirstAndKeepsWhatWasTyped)
{
    name()->setText(u"  "_s);
    text()->setPlainText(u"  "_s);
    // Three calls to store: blank name and text, then blank name with a text, then a name with a
    // blank text. The second call still complains about the name, which shows that the name is
    // checked before the text.
    m_dialog.store();
    text()->setPlainText(u"Hallo"_s);
    m_dialog.store();
    name()->setText(u"Gruß"_s);
    text()->setPlainText(u" \n "_s);
    m_dialog.store();
    EXPECT_EQ(m_prompts.errors, (QStringList {u"Sie haben keine Bezeichnung für den Textbaustein angegeben"_s,
                                              u"Sie haben keine Bezeichnung für den Textbaustein angegeben"_s,
                                              u"Sie haben keine Text für den Textbaustein angegeben"_s}));
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(rows().isEmpty());

    m_prompts.errors.clear();
    name()->setText(u" \"Gruß\" 🎉 "_s);
    text()->setPlainText(u"  Viele Grüße\n"_s);
    // Clicking OK stores the block with its blanks, quotes and emoji intact, and m_blocks holds
    // the new block afterwards.
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_TRUE(m_prompts.errors.isEmpty()) << m_prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rows(), QStringList {u" \"Gruß\" 🎉 |  Viele Grüße\n"_s}) << "stored as typed, not trimmed";
    ASSERT_EQ(m_blocks.blocks().size(), 1) << "the list is read again";
}

TEST_F(TextBlockDialogTest, aDatabaseFailureIsShownAndTheDialogStaysOpen)
{
    // Closing the connection and deleting the file makes the save fail.
    m_database->connection().close();
    ASSERT_TRUE(QFile::remove(defaultFile()));
    name()->setText(u"Gruß"_s);
    text()->setPlainText(u"Hallo"_s);
    QTest::mouseClick(ok(), Qt::LeftButton);
    ASSERT_EQ(m_prompts.errors.size(), 1);
    EXPECT_TRUE(m_prompts.errors.first().startsWith(u"Der Textbaustein konnte nicht gespeichert werden."_s))
        << m_prompts.errors.first().toStdString();
    EXPECT_NE(m_dialog.result(), QDialog::Accepted);
    // The typed text is still in the dialog, kept for another attempt.
    EXPECT_EQ(m_dialog.text(), u"Hallo"_s);
}
