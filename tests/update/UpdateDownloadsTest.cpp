/*
 * Tests UpdateDownloads, which fetches offered files into the program folder's temp folder, keeps
 * only those matching their SHA-256 checksum, and unpacks the updater's own package into the
 * program folder. The fixture replaces the transfer with a lambda that records each requested
 * address and writes the served bytes, if the test put any up, into temp under the requested
 * storage name. Log lines are collected for checking. offer registers content to serve and returns
 * the matching ProgramFile, whose checksum is the content's own unless another one is passed.
 */
#include "update/UpdateDownloads.h"

#include "common/TestFiles.h"
#include "common/TestZip.h"
#include "update/DownloadCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

QString sha256(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// The download step with a gateway that serves what the test put up.
class UpdateDownloadsTest : public ::testing::Test
{
protected:
    // Each call builds a new UpdateDownloads, but all of them share this fixture's requests, log
    // and served files, so log counts add up across calls within one test.
    UpdateDownloads downloads()
    {
        return UpdateDownloads(
            programDir(),
            [this](const QString& url, const QString& name, const QString& storeAs) {
                requests << url + name;
                // A name missing from m_served writes nothing, so the download leaves no file
                // behind, as a failed transfer would.
                if (const auto served = m_served.find(name); served != m_served.end())
                    writeFile(QDir(programDir() + u"/temp"_s).filePath(storeAs), served->second);
            },
            [this](const QString& line) { log << line; }, true);
    }

    ProgramFile offer(const QString& name, const QByteArray& content, std::optional<QString> hash = {})
    {
        m_served[name] = content;
        // value_or gives the content's real checksum when no hash is passed; passing an explicit
        // QString() yields an empty checksum instead.
        return {u"x"_s, u"1.0.0.2"_s, name, u"https://127.0.0.1/download/"_s, hash.value_or(sha256(content))};
    }

    QString programDir() const { return m_dir.path(); }
    QString temp(const QString& name) const { return programDir() + u"/temp/"_s + name; }

    QTemporaryDir m_dir;
    std::map<QString, QByteArray> m_served;
    QStringList requests;
    QStringList log;
};

TEST_F(UpdateDownloadsTest, onlyFilesWithTheOfferedChecksumAreKeptWhateverTheLetterCase)
{
    const QList<ProgramFile> offers = {
        offer(u"good.zip"_s, "PK good", sha256("PK good").toUpper()),
        offer(u"bad.zip"_s, "PK bad", sha256("other")),
        offer(u"nohash.zip"_s, "PK none", QString()),
        offer(u"missing.zip"_s, "PK", sha256("PK")),
    };
    // The offer stays in the list, but nothing is served under its name.
    m_served.erase(u"missing.zip"_s); // the transfer fails
    QStringList labels;
    const int started = downloads().run(offers, [&](const QString& label, int, bool) { labels << label; });

    EXPECT_EQ(started, 4) << "a failed download counts as started";
    EXPECT_EQ(requests.first(), u"https://127.0.0.1/download/good.zip"_s);
    EXPECT_EQ(readFile(temp(u"good.zip"_s)), "PK good");
    for (const QString& gone : {u"bad.zip"_s, u"nohash.zip"_s, u"missing.zip"_s})
        EXPECT_FALSE(QFileInfo::exists(temp(gone))) << gone.toStdString();
    // No partial download file may remain in temp, whether the file was kept, rejected or never
    // arrived.
    EXPECT_TRUE(QDir(programDir() + u"/temp"_s).entryList({u"*.part"_s}, QDir::Files).isEmpty());
    // Only two of the three removed files produce this line; the one that never arrived has
    // nothing to check.
    EXPECT_EQ(log.filter(u"Prüfsumme falsch, Datei gelöscht: "_s).size(), 2);
    EXPECT_EQ(labels.last(), u"Gesamtfortschritt: Fertig"_s);
}

TEST_F(UpdateDownloadsTest, theUpdatersPackageIsUnpackedOnlyWhenItIsAnArchiveThatStaysInTheFolder)
{
    const QString packageFile = programDir() + u"/package.zip"_s;
    struct Case
    {
        const char* what;
        std::function<bool()> build;
        bool unpacked;
    };
    const Case cases[] = {
        {"a sound package",
         [&] { return TestZip().file(u"tavrincomreplace"_s, "#!/bin/sh\n", S_IFREG | 0755).writeTo(packageFile); },
         true},
        {"not an archive", [&] { return writeFile(packageFile, "no zip at all"); }, false},
        {"an entry leaving the folder",
         [&] { return TestZip().file(u"../escaped"_s, "x").file(u"tavrincomreplace"_s, "y").writeTo(packageFile); },
         false},
    };
    for (const Case& c : cases) {
        // Removing the unpacked file first makes each case's existence check reflect that case
        // alone.
        QFile::remove(programDir() + u"/tavrincomreplace"_s);
        ASSERT_TRUE(c.build()) << c.what;
        QFile package(packageFile);
        ASSERT_TRUE(package.open(QIODevice::ReadOnly));
        // The package is offered under an upper-case name and the sound one is still unpacked, so
        // it is recognised as the updater's package whatever the letter case.
        const QList<ProgramFile> offers = {offer(u"TAVRINCOMREPLACE.zip"_s, package.readAll())};
        downloads().run(offers, [](const QString&, int, bool) {});
        EXPECT_EQ(QFileInfo::exists(programDir() + u"/tavrincomreplace"_s), c.unpacked) << c.what;
        // The package leaves temp in every case: after unpacking, when it is no archive, and when
        // it is refused.
        EXPECT_FALSE(QFileInfo::exists(temp(u"TAVRINCOMREPLACE.zip"_s))) << c.what << ": the package goes";
        EXPECT_FALSE(QFileInfo::exists(QDir(programDir()).absoluteFilePath(u"../escaped"_s))) << c.what;
    }
    // Counted over all three cases together, since the fixture's log persists across the
    // downloads() calls.
    EXPECT_EQ(log.filter(u"Fehler in Datei, lösche: "_s).size(), 1);
    EXPECT_EQ(log.filter(u"!!! "_s).size(), 1) << "the refused package is named in the log";
}

TEST_F(UpdateDownloadsTest, aTempFolderThatCannotBeMadeIsSaid)
{
    // A plain file occupies the temp path, so creating the folder must fail.
    ASSERT_TRUE(writeFile(programDir() + u"/temp"_s, "a file where the folder belongs"));
    EXPECT_FALSE(downloads().createTempDir());
    // run still reports the offer as started, and the following check shows the blocking file was
    // neither replaced nor changed.
    const int started = downloads().run({offer(u"a.zip"_s, "PK")}, [](const QString&, int, bool) {});
    EXPECT_EQ(started, 1);
    EXPECT_EQ(readFile(programDir() + u"/temp"_s), "a file where the folder belongs");
}

} // namespace
