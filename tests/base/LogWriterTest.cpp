/*
 * Checks LogWriter, which appends each line to a file named after the current day inside its
 * folder. A line is a millisecond time stamp, a blank, the text in UTF-8 and a CRLF, with the time
 * taken from an injected FixedClock. The day is taken at each write, and a folder or file removed
 * or moved between writes is recreated on the next one. Failures drop the line without throwing,
 * and tests that never call setNow expect the clock to read 7 March 2024, 12:00:00.000.
 */
#include "base/LogWriter.h"

#include "common/FixedClock.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class LogWriterTest : public ::testing::Test
{
protected:
    // The fixture does not create the log folder; the writer makes it on first use.
    QString logDir() const { return m_dir.filePath(u"log"_s); }

    QByteArray readDay(const QString& day) const { return readFile(logDir() + u'/' + day + u".log"_s); }

    void setNow(int y, int mo, int d, int h, int mi, int s, int ms)
    {
        m_clock.set(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
    }

    QTemporaryDir m_dir;
    FixedClock m_clock;
};

TEST_F(LogWriterTest, write_appendsTimeBlankTextAndCrLfToTheDayFile)
{
    const LogWriter writer(logDir(), m_clock);
    setNow(2024, 3, 7, 9, 5, 3, 7);
    writer.write(u"Datenbank: /tmp/Größe.mdb"_s);
    setNow(2024, 3, 7, 23, 59, 59, 999);
    writer.write(u"Debuglevel: 2"_s);

    // Milliseconds are padded to three digits after a colon, so 7 ms prints as 007, and ö and ß
    // arrive as their UTF-8 bytes.
    EXPECT_EQ(readDay(u"2024-03-07"_s), "09:05:03:007 Datenbank: /tmp/Gr\xC3\xB6\xC3\x9F"
                                        "e.mdb\r\n23:59:59:999 Debuglevel: 2\r\n");
    EXPECT_EQ(QDir(logDir()).entryList(QDir::Files), QStringList {u"2024-03-07.log"_s});
}

TEST_F(LogWriterTest, write_keepsExistingLinesOfTheDay)
{
    // The writer must append to a day file that already exists, not replace it.
    ASSERT_TRUE(writeFile(logDir() + u"/2024-03-07.log"_s, "08:00:00:000 alt\r\n"));

    const LogWriter writer(logDir(), m_clock);
    setNow(2024, 3, 7, 8, 0, 1, 0);
    writer.write(u"neu"_s);
    EXPECT_EQ(readDay(u"2024-03-07"_s), "08:00:00:000 alt\r\n08:00:01:000 neu\r\n");
}

TEST_F(LogWriterTest, write_linesOfTheSameMillisecondKeepCallOrder)
{
    const LogWriter writer(logDir(), m_clock);
    setNow(2024, 3, 7, 12, 0, 0, 500);
    writer.write(u"erste"_s);
    writer.write(u"zweite"_s);
    // An empty text still yields a stamp and its blank.
    writer.write(QString());
    EXPECT_EQ(readDay(u"2024-03-07"_s), "12:00:00:500 erste\r\n12:00:00:500 zweite\r\n12:00:00:500 \r\n");
}

TEST_F(LogWriterTest, write_afterMidnightGoesToTheNextDayFile)
{
    const LogWriter writer(logDir(), m_clock);
    setNow(2024, 12, 31, 23, 59, 59, 999);
    writer.write(u"alt"_s);
    // One millisecond moves the clock past midnight into a new year, so the second line lands in
    // 2025-01-01.log.
    m_clock.advanceMSecs(1);
    writer.write(u"neu"_s);
    EXPECT_EQ(readDay(u"2024-12-31"_s), "23:59:59:999 alt\r\n");
    EXPECT_EQ(readDay(u"2025-01-01"_s), "00:00:00:000 neu\r\n");
}

TEST_F(LogWriterTest, write_recreatesTheLogFolderDeletedWhileRunning)
{
    const LogWriter writer(logDir(), m_clock);
    writer.write(u"vorher"_s);
    ASSERT_TRUE(QDir(logDir()).removeRecursively());
    // The earlier line is lost with the folder; the next write recreates the folder and a fresh
    // day file.
    writer.write(u"nachher"_s);
    EXPECT_EQ(readDay(u"2024-03-07"_s), "12:00:00:000 nachher\r\n");
}

TEST_F(LogWriterTest, write_startsAFreshFileWhenTheDayFileWasDeletedOrMovedAway)
{
    const LogWriter writer(logDir(), m_clock);
    writer.write(u"eins"_s);
    ASSERT_TRUE(QFile::remove(logDir() + u"/2024-03-07.log"_s));
    writer.write(u"zwei"_s);
    EXPECT_EQ(readDay(u"2024-03-07"_s), "12:00:00:000 zwei\r\n");

    // Moved aside (by hand, or by a tool that rotates logs): the moved file
    // keeps its lines, the next line starts the day file anew.
    ASSERT_TRUE(QFile::rename(logDir() + u"/2024-03-07.log"_s, logDir() + u"/alt.log"_s));
    writer.write(u"drei"_s);
    EXPECT_EQ(readFile(logDir() + u"/alt.log"_s), "12:00:00:000 zwei\r\n");
    EXPECT_EQ(readDay(u"2024-03-07"_s), "12:00:00:000 drei\r\n");

    // Another folder (another program folder in the same process).
    const LogWriter other(m_dir.filePath(u"anderes"_s), m_clock);
    other.write(u"dort"_s);
    writer.write(u"hier"_s);
    EXPECT_EQ(readFile(m_dir.filePath(u"anderes/2024-03-07.log"_s)), "12:00:00:000 dort\r\n");
    EXPECT_EQ(readDay(u"2024-03-07"_s), "12:00:00:000 drei\r\n12:00:00:000 hier\r\n");
}

TEST_F(LogWriterTest, write_createsOnlyOneFolderLevel)
{
    const QString deep = m_dir.filePath(u"fehlt/log"_s);
    const LogWriter writer(deep, m_clock);
    // By default only the last folder level is created, so with its parent missing the line is
    // lost and the parent stays absent.
    writer.write(u"verloren"_s);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(u"fehlt"_s)));
}

TEST_F(LogWriterTest, write_createsTheUsersFoldersAboveTheLogWhenAllowed)
{
    setNow(2026, 12, 16, 9, 0, 0, 0);
    const QString deep = m_dir.filePath(u".local/state/Tavrin/log"_s);
    // MissingParents::Create builds every missing folder down to the log folder.
    const LogWriter writer(deep, m_clock, LogWriter::MissingParents::Create);
    writer.write(u"angekommen"_s);
    EXPECT_TRUE(readFile(deep + u"/2026-12-16.log"_s).endsWith("angekommen\r\n"));
}

TEST_F(LogWriterTest, write_dropsTheLineWhenTheFolderCannotBeUsed)
{
    // A regular file where the folder belongs stops writes even for root.
    ASSERT_TRUE(writeFile(logDir(), "kein Ordner"));

    const LogWriter writer(logDir(), m_clock);
    // The write must not throw, and the file standing where the folder belongs stays untouched.
    EXPECT_NO_THROW(writer.write(u"verloren"_s));
    EXPECT_TRUE(QFileInfo(logDir()).isFile());
    EXPECT_EQ(readFile(logDir()), "kein Ordner");
}

TEST_F(LogWriterTest, write_dropsTheLineWhenTheDayFileIsAFolder)
{
    ASSERT_TRUE(QDir().mkpath(logDir() + u"/2024-03-07.log"_s));
    const LogWriter writer(logDir(), m_clock);
    EXPECT_NO_THROW(writer.write(u"verloren"_s));
    // The next day works again.
    m_clock.advanceMSecs(24 * 60 * 60 * 1000);
    writer.write(u"morgen"_s);
    EXPECT_EQ(readDay(u"2024-03-08"_s), "12:00:00:000 morgen\r\n");
}

TEST_F(LogWriterTest, writeDebug_writesOnlyAboveLevelZero)
{
    const LogWriter writer(logDir(), m_clock);
    // Levels 0 and below write nothing; level 1 writes the text as write does.
    writer.writeDebug(0, u"nie"_s);
    writer.writeDebug(-1, u"nie"_s);
    writer.writeDebug(1, u"lese MDB"_s);
    EXPECT_EQ(readDay(u"2024-03-07"_s), "12:00:00:000 lese MDB\r\n");
}

TEST_F(LogWriterTest, sink_writesThroughTheWriterAndOutlivesIt)
{
    LogSink sink;
    {
        const LogWriter writer(logDir(), m_clock);
        // The sink is copied out of a writer that is then destroyed, and it must still write into
        // that folder; the fixture's clock outlives both.
        sink = writer.sink();
    }
    sink(u"Proxy Password gesetzt"_s);
    EXPECT_EQ(readDay(u"2024-03-07"_s), "12:00:00:000 Proxy Password gesetzt\r\n");
}

} // namespace
