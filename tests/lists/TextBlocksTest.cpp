/*
 * Tests the TextBlocks list and its static rules. The TextBlockRules tests cover the menu caption,
 * the caption of an inserted block and the refusal messages, without a database. The
 * TextBlocksTest fixture opens a database on each engine and attaches m_blocks to it. On that
 * database the tests check exact round trips of names and texts, a too long name refused before
 * the table sees it, and reading sorted by name with changed emitted on each read. They also check
 * overwriting the current block and what happens once the database file has gone.
 */
#include "lists/TextBlocks.h"

#include "database/BothEngines.h"
#include "database/TextBlockStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// On the embedded file and on a server alike.
class TextBlocksTest : public BothEnginesFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        startDatabase();
        // Returns before setDatabase when starting the database skipped the test or failed
        // fatally.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_blocks.setDatabase(m_database.get());
    }

    // Reads every column of every row in ID order. As the expected strings show, each row's fields
    // come back joined with '|'.
    QStringList rows() { return FileProbe(*m_database).rows(u"SELECT * FROM textbaustein ORDER BY ID"_s); }

    TextBlocks m_blocks {m_log.sink()};
};

TextBlockRecord block(const QString& name, const QString& text)
{
    // The id is fixed at 1, since none of the captions expected below shows it.
    return {1, name, text};
}

} // namespace

TEST(TextBlockRules, menuCaptionsNumberFromOneWithAtLeastTwoDigits)
{
    const struct
    {
        int position;
        TextBlockRecord block;
        const char* caption;
    } cases[] = {
        {2, block(u"Gruß"_s, u"Viele Grüße, Anna"_s), "[02]  Gruß (17 Zeichen)"},
        {10, block(u"Termin"_s, u""_s), "[10]  Termin (0 Zeichen)"},
        {100, block(u"Hundert"_s, u"a\nb"_s), "[100]  Hundert (4 Zeichen)"},
        {1, block(u"Alt"_s, u"a\r\nb"_s), "[01]  Alt (4 Zeichen)"},
        {3, block(u"%1 \"Zitat\" 🎉"_s, u"🎉"_s), "[03]  %1 \"Zitat\" 🎉 (2 Zeichen)"},
    };
    // Positions below 10 get a leading zero, and 100 keeps all three digits. The count in
    // parentheses is in UTF-16 units with a line break counted as two: "a\nb" and "a\r\nb" both
    // give 4, and the emoji gives 2. A %1 in the name comes out literally.
    for (const auto& c : cases)
        EXPECT_EQ(TextBlocks::menuCaption(c.position, c.block), QString::fromUtf8(c.caption));
}

TEST(TextBlockRules, insertedCaptionNamesTheBlockAndTheSendTime)
{
    // Without a send time the caption ends after the bracketed name; with one, the time follows as
    // given, two blanks away.
    EXPECT_EQ(TextBlocks::insertedCaption(u"Gruß"_s, {}), u" Textbaustein [Gruß] "_s);
    EXPECT_EQ(TextBlocks::insertedCaption(u"Gruß"_s, u"08.03.2024 09:30"_s),
              u" Textbaustein [Gruß]  [Versand: 08.03.2024 09:30] "_s);
}

TEST(TextBlockRules, refusalsNameWhatIsMissingOrTooLong)
{
    const QString nameMissing = u"Sie haben keine Bezeichnung für den Textbaustein angegeben"_s;
    const QString textMissing = u"Sie haben keine Text für den Textbaustein angegeben"_s;
    const QString nameTooLong = u"Die Bezeichnung des Textbausteins darf höchstens 40 Zeichen lang sein."_s;
    const QString textTooLong = u"Der Text des Textbausteins darf höchstens 918 Zeichen lang sein."_s;
    const struct
    {
        QString name;
        QString text;
        QString refusal;
    } cases[] = {
        {u""_s, u"Hallo"_s, nameMissing},
        {u"  \t\x01 "_s, u"Hallo"_s, nameMissing},
        {u"Gruß"_s, u""_s, textMissing},
        {u"Gruß"_s, u" \n\t "_s, textMissing},
        {QString(40, u'x'), u"Hallo"_s, QString()},
        {QString(41, u'x'), u"Hallo"_s, nameTooLong},
        {u"Gruß"_s, QString(918, u'x'), QString()},
        {u"Gruß"_s, QString(917, u'x') + u'\n', textTooLong},
    };
    // An empty refusal means the input is accepted. 40 and 918 are the exact limits, and 917 x
    // plus a line break makes 919, one over. A name made of blanks, a tab and a control character
    // counts as missing.
    for (const auto& c : cases)
        EXPECT_EQ(TextBlocks::refusal(c.name, c.text), c.refusal) << c.name.toStdString();
}

TEST_P(TextBlocksTest, namesAndTextsRoundTripExactly)
{
    // The last name is 19 emoji of two UTF-16 units each plus "xy", which makes 40 units, exactly
    // the name limit.
    const QStringList names = {u"\"Zitat\" und 'Apostroph'"_s, u"Grüße aus Köln – Straße"_s, u"Party 🎉👍🏽"_s,
                               u"  Leerzeichen  "_s, u"😀"_s.repeated(19) + u"xy"_s};
    for (const QString& name : names)
        ASSERT_TRUE(m_blocks.create(name, u"Text von "_s + name)) << m_blocks.lastError().toStdString();

    TextBlocks fresh(m_log.sink());
    fresh.setDatabase(m_database.get());
    // A second TextBlocks reads from scratch, so the comparison is against the stored rows. Both
    // lists are sorted because reading returns the names sorted by name, not in the order they
    // were inserted.
    ASSERT_EQ(fresh.reload(), TextBlocks::ReadResult::Read);
    QStringList read;
    for (const TextBlockRecord& b : fresh.blocks()) {
        read << b.name;
        EXPECT_EQ(b.text, u"Text von "_s + b.name);
    }
    QStringList expected = names;
    std::sort(expected.begin(), expected.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, expected);
}

TEST_P(TextBlocksTest, aTooLongNameIsRefusedBeforeTheDatabase)
{
    ASSERT_TRUE(m_database->open());
    TextBlockStore store(m_database->connection());
    // The direct insert bypasses TextBlocks and is refused by the table. The same name sent
    // through create is refused with TextBlocks' own message, while 40 'ä' are accepted.
    EXPECT_FALSE(store.insert(QString(41, u'ä'), u"Hallo"_s)) << "the table itself refuses, in its own words";

    EXPECT_FALSE(m_blocks.create(QString(41, u'ä'), u"Hallo"_s));
    EXPECT_EQ(m_blocks.lastError(), u"Die Bezeichnung des Textbausteins darf höchstens 40 Zeichen lang sein."_s);
    EXPECT_TRUE(m_blocks.create(QString(40, u'ä'), u"Hallo"_s));
    EXPECT_EQ(rows(), QStringList {u"%1|%2|Hallo"_s.arg(m_blocks.blocks().first().id).arg(QString(40, u'ä'))});
}

TEST_P(TextBlocksTest, readingListsByNameAndTellsOnEveryRead)
{
    ASSERT_TRUE(m_database->open());
    TextBlockStore store(m_database->connection());
    ASSERT_TRUE(store.insert(u"Zusage"_s, u"Gern"_s));
    ASSERT_TRUE(store.insert(u"Absage"_s, u"Leider"_s));

    QSignalSpy changed(&m_blocks, &TextBlocks::changed);
    ASSERT_EQ(m_blocks.reload(), TextBlocks::ReadResult::Read);
    ASSERT_EQ(m_blocks.reload(), TextBlocks::ReadResult::Read);
    // Two reloads with nothing changed in between still emit changed twice.
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(m_blocks.blocks().size(), 2);
    // Sorted by name, Absage comes before Zusage, so Zusage's text Gern is second.
    EXPECT_EQ(m_blocks.blocks().at(0).name, u"Absage"_s);
    EXPECT_EQ(m_blocks.blocks().at(1).text, u"Gern"_s);
}

TEST_P(TextBlocksTest, overwriteWritesTheCurrentBlockOnlyAndNothingAfterItWasDeleted)
{
    const std::optional<qint32> gruss = m_blocks.create(u"Gruß"_s, u"Hallo"_s);
    const std::optional<qint32> absage = m_blocks.create(u"Absage"_s, u"Leider"_s);
    ASSERT_TRUE(gruss && absage);

    // No current block is set yet, so overwriteCurrent succeeds without writing anything.
    EXPECT_TRUE(m_blocks.overwriteCurrent(u"ohne Block"_s)) << "no current block: nothing to do";
    m_blocks.setCurrentId(*gruss);
    ASSERT_TRUE(m_blocks.overwriteCurrent(u"Hallo zusammen, "_s + QString(950, u'x')));
    // 16 + 950 = 966 characters are written whole; only the dialog holds text to 918.
    EXPECT_EQ(m_blocks.byId(*gruss)->text.size(), 966) << "longer than the dialog takes, stored whole";

    ASSERT_TRUE(m_blocks.remove(*gruss));
    EXPECT_EQ(m_blocks.currentId(), *gruss) << "deleting keeps the current block";
    const QStringList before = rows();
    ASSERT_EQ(before, QStringList {u"%1|Absage|Leider"_s.arg(*absage)});
    // After a delete on this same list, overwriting the old current id reports success with no
    // error and leaves every row unchanged.
    EXPECT_TRUE(m_blocks.overwriteCurrent(u"neu"_s));
    EXPECT_TRUE(m_blocks.lastError().isEmpty());
    EXPECT_EQ(rows(), before);
}

TEST_P(TextBlocksTest, aMissingFileIsLoggedAndKeepsTheList)
{
    if (GetParam() == Engine::Postgres)
        GTEST_SKIP() << "a server has no file to remove";
    ASSERT_TRUE(m_blocks.create(u"Gruß"_s, u"Hallo"_s));
    m_database->connection().close();
    ASSERT_TRUE(QFile::remove(defaultFile()));

    // Reload reports FileMissing and keeps the block read before, rather than emptying the list.
    // The failure is logged with the file's path.
    EXPECT_EQ(m_blocks.reload(), TextBlocks::ReadResult::FileMissing);
    EXPECT_EQ(m_blocks.blocks().size(), 1);
    EXPECT_TRUE(logLines().contains(u"öffnen von "_s + defaultFile() + u" fehlgeschlagen!"_s))
        << logLines().join(u'\n').toStdString();

    // Changes cannot land and say so in German; nothing is kept silently.
    m_blocks.setCurrentId(m_blocks.blocks().first().id);
    EXPECT_FALSE(m_blocks.overwriteCurrent(u"neu"_s));
    EXPECT_TRUE(m_blocks.lastError().startsWith(u"Der Textbaustein konnte nicht gespeichert werden."_s));
    EXPECT_FALSE(m_blocks.remove(m_blocks.blocks().first().id));
    EXPECT_TRUE(m_blocks.lastError().startsWith(u"Der Textbaustein konnte nicht gelöscht werden."_s));
    EXPECT_FALSE(m_blocks.create(u"Neu"_s, u"Text"_s));
    // None of the three refused writes recreated the removed file.
    EXPECT_FALSE(QFile::exists(defaultFile())) << "never created behind the user's back";
}

namespace {
TAVRIN_ON_BOTH_ENGINES(TextBlocksTest);
} // namespace
