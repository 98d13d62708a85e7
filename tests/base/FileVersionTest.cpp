#include "base/FileVersion.h"

#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Built from pieces so that this test program holds no complete marker.
QByteArray marker()
{
    QByteArray m("\001TAVRIN-");
    m += "FILEVERSION:";
    return m;
}

// Fills padding with a repeatable byte pattern; a different seed shifts it, so the bytes around
// each marker differ between cases.
QByteArray filler(int size, char seed)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((i * 31 + seed) & 0xff));
    return bytes;
}

class FileVersionTest : public ::testing::Test
{
protected:
    // The :: reaches the global helper that this member of the same name hides; every call
    // rewrites the one file in the fixture's temporary folder.
    QString writeFile(const QByteArray& content)
    {
        const QString path = m_dir.filePath(u"programm"_s);
        EXPECT_TRUE(::writeFile(path, content));
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(FileVersionTest, readFileVersion_findsTheFirstValidMarker)
{
    const QByteArray m = marker();
    struct Case
    {
        const char* name;
        QByteArray content;
        const char* expected;
    };
    const Case cases[] = {
        {"marker inside other bytes", filler(5000, 1) + m + "2.5.17.300" + '\0' + filler(100, 2), "2.5.17.300"},
        {"bare prefix first, as in the reader's own code",
         filler(10, 3) + m + '\0' + filler(10, 4) + m + "1.0.0.1" + '\0', "1.0.0.1"},
        {"invalid markers are skipped",
         m + "1.2.3" + '\0' + m + "70000.0.0.1" + '\0' + m + "1.2.3.4.5" + '\0' + m + "1..3.4" + '\0' + m + "9.8.7.6"
             + '\0' + m + "1.1.1.1" + '\0',
         "9.8.7.6"},
        {"largest parts and leading zeros", m + "65535.065535.0.00" + '\0', "65535.65535.0.0"},
        {"parts above 65535", m + "65536.0.0.0" + '\0' + m + "1.0.0.99999999999999999999" + '\0', "0.0.0.0"},
        {"many leading zeros", m + "0000000000000001.0.0.0" + '\0', "1.0.0.0"},
        {"no marker", filler(4096, 5), "0.0.0.0"},
        {"marker without NUL at the end of the file", filler(20, 6) + m + "1.2.3.4", "0.0.0.0"},
        {"truncated inside the numbers", filler(20, 7) + m + "1.2.", "0.0.0.0"},
        {"truncated inside the marker", filler(20, 8) + m.left(m.size() - 3), "0.0.0.0"},
        {"marker followed by other text", m + "1.2.3.4x" + '\0', "0.0.0.0"},
        {"signs are no digits", m + "-1.2.3.4" + '\0', "0.0.0.0"},
        {"empty file", QByteArray(), "0.0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readFileVersion(writeFile(c.content)), QString::fromLatin1(c.expected));
    }
}

TEST_F(FileVersionTest, readFileVersion_missingFileOrFolderGivesZeros)
{
    // A missing file, an empty path and a folder all give zeros rather than an error.
    EXPECT_EQ(readFileVersion(m_dir.filePath(u"fehlt"_s)), u"0.0.0.0"_s);
    EXPECT_EQ(readFileVersion(QString()), u"0.0.0.0"_s);
    EXPECT_EQ(readFileVersion(m_dir.path()), u"0.0.0.0"_s);
}

TEST_F(FileVersionTest, readFileVersion_programWithoutVersionGivesZeros)
{
    // This test program links the reader, so it holds the bare prefix, but
    // it carries no version of its own.
    EXPECT_EQ(ownFileVersion(), u"0.0.0.0"_s);
}

TEST_F(FileVersionTest, readFileVersion_readsTheVersionEmbeddedByTheBuild)
{
    EXPECT_EQ(readFileVersion(QStringLiteral(VERSION_PROBE_PATH)), QStringLiteral(EXPECTED_PROJECT_VERSION));
}

TEST_F(FileVersionTest, ownFileVersion_readsTheRunningProgram)
{
    QProcess probe;
    // Runs the probe as a separate process; waitForFinished(-1) waits without a time limit, and
    // trimmed drops the line end after the printed version.
    probe.start(QStringLiteral(VERSION_PROBE_PATH), {});
    ASSERT_TRUE(probe.waitForFinished(-1));
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), QStringLiteral(EXPECTED_PROJECT_VERSION));
}

} // namespace
