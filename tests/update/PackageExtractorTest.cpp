/*
 * Tests PackageExtraction::extract, which unpacks a zip package into a target folder and reports
 * an outcome, an error text and the relative paths it wrote. Workspace keeps the package and the
 * target inside one temporary folder and writes a TestZip before each extraction. Its contents
 * helper lists what is left on disk, so tests can check that nothing extra appeared. The cases
 * cover overwriting, file permissions, entries that would leave the target, archives that are not
 * intact, and a write error part way through.
 */
#include "update/PackageExtractor.h"

#include "common/QtPrinters.h"
#include "common/TestFiles.h"
#include "common/TestZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

using Outcome = PackageExtraction::Outcome;

// The literal is split after \x7f, because "ELF" directly after it would be read into the hex
// escape; the bytes start with the ELF signature, which makes the content count as a program.
const QByteArray kElf = QByteArray("\x7f"
                                   "ELF program bytes");

struct Workspace
{
    QTemporaryDir dir;
    QString package() const { return dir.filePath(QStringLiteral("package.zip")); }
    QString target() const { return dir.filePath(QStringLiteral("program")); }
    // Built by joining strings, so the name keeps its slashes, backslashes or dots exactly as
    // given.
    QString inTarget(const QString& name) const { return target() + QLatin1Char('/') + name; }

    // Every file and folder below `folder`, relative to it, sorted.
    static QStringList contents(const QString& folder)
    {
        QStringList names;
        // Hidden and System make leftover temporary files visible too; every path is relative to
        // folder.
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(folder).relativeFilePath(it.next());
        names.sort();
        return names;
    }

    PackageExtraction extract(const TestZip& zip) const
    {
        EXPECT_TRUE(zip.writeTo(package()));
        // The package is written to disk first, and extract then reads it from there.
        return PackageExtraction::extract(package(), target());
    }
};

mode_t permissionsOf(const QString& path)
{
    // The struct is zero-initialised; a path that cannot be stat'ed gives 0, which no expected
    // mode matches.
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // 07777 also keeps the setuid, setgid and sticky bits, so the test can see that they were
    // dropped.
    return info.st_mode & 07777;
}

} // namespace

TEST(PackageExtractor, extractsFilesAndSubfoldersOverwritingWhatIsThere)
{
    Workspace space;
    ASSERT_TRUE(writeFile(space.inTarget(QStringLiteral("TavrinSMS")), "old program"));
    ASSERT_TRUE(writeFile(space.inTarget(QStringLiteral("konfig.ini")), "kept"));

    // The archive holds a program with mode 0755, an explicit folder entry, a file in a folder
    // that has no entry of its own, and a name beginning with ./.
    const PackageExtraction extraction = space.extract(TestZip()
                                                           .file(QStringLiteral("TavrinSMS"), kElf, S_IFREG | 0755)
                                                           .folder(QStringLiteral("plugins/"))
                                                           .file(QStringLiteral("plugins/deep/libone.so"), "one")
                                                           .file(QStringLiteral("./readme.txt"), "hallo"));

    EXPECT_EQ(extraction.outcome, Outcome::Extracted);
    EXPECT_TRUE(extraction.ok());
    EXPECT_TRUE(extraction.error.isEmpty());
    // written lists files only, in archive order and with the ./ removed; folder entries are not
    // listed.
    EXPECT_EQ(extraction.written, QStringList({QStringLiteral("TavrinSMS"), QStringLiteral("plugins/deep/libone.so"),
                                               QStringLiteral("readme.txt")}));
    EXPECT_EQ(readFile(space.inTarget(QStringLiteral("TavrinSMS"))), kElf);
    EXPECT_EQ(readFile(space.inTarget(QStringLiteral("plugins/deep/libone.so"))), "one");
    EXPECT_EQ(readFile(space.inTarget(QStringLiteral("readme.txt"))), "hallo");
    // konfig.ini, which is not in the package, is left as it was.
    EXPECT_EQ(readFile(space.inTarget(QStringLiteral("konfig.ini"))), "kept");
    // No temporary file is left beside the renamed ones.
    EXPECT_EQ(Workspace::contents(space.target()),
              QStringList({QStringLiteral("TavrinSMS"), QStringLiteral("konfig.ini"), QStringLiteral("plugins"),
                           QStringLiteral("plugins/deep"), QStringLiteral("plugins/deep/libone.so"),
                           QStringLiteral("readme.txt")}));
}

TEST(PackageExtractor, permissionsComeFromTheArchiveOrFromWhatTheFileIs)
{
    struct Case
    {
        const char* name;
        QByteArray data;
        std::optional<quint32> mode; // none: an archive without file modes
        mode_t expected;
    };
    // With a mode from the archive, its permission bits are used, with read and write added for
    // the owner and special bits dropped: 0444 becomes 0644 and 04755 becomes 0755. Without a
    // mode, ELF content or a name ending in .so, with or without a version suffix, gives 0755, and
    // anything else gives 0644, so.txt included.
    const Case cases[] = {
        {"program", kElf, S_IFREG | 0755, 0755},
        {"private.txt", "x", S_IFREG | 0600, 0600},
        {"readonly.txt", "x", S_IFREG | 0444, 0644}, // owner keeps read and write
        {"setuid", kElf, S_IFREG | 04755, 0755},     // never more than permission bits
        {"script.txt", kElf, S_IFREG | 0640, 0640},  // the archive's mode wins over the content
        {"windows-program", kElf, std::nullopt, 0755},
        {"libtavrin.so", "not elf", std::nullopt, 0755},
        {"libtavrin.so.1.0", "not elf", std::nullopt, 0755},
        {"notes.txt", "text", std::nullopt, 0644},
        {"so.txt", "text", std::nullopt, 0644},
    };
    TestZip zip;
    for (const Case& c : cases) {
        if (c.mode)
            zip.file(QString::fromLatin1(c.name), c.data, *c.mode);
        else
            zip.fileWithoutMode(QString::fromLatin1(c.name), c.data);
    }
    Workspace space;
    ASSERT_EQ(space.extract(zip).outcome, Outcome::Extracted);
    for (const Case& c : cases)
        EXPECT_EQ(permissionsOf(space.inTarget(QString::fromLatin1(c.name))), c.expected) << c.name;
}

TEST(PackageExtractor, entryThatWouldLeaveTheFolderRefusesTheWholePackage)
{
    // Each case puts one bad entry between two harmless ones, so the refusal must come before the
    // first is written. Even a/../inside, which would resolve inside the target, is refused, as is
    // a symbolic link.
    const struct
    {
        const char* label;
        std::function<void(TestZip&)> addBadEntry;
    } cases[] = {
        {"parent", [](TestZip& zip) { zip.file(QStringLiteral("../escaped"), "x"); }},
        {"absolute", [](TestZip& zip) { zip.file(QStringLiteral("/tmp/tavrin-escaped"), "x"); }},
        {"nested parent", [](TestZip& zip) { zip.file(QStringLiteral("a/../../escaped"), "x"); }},
        {"parent that stays inside", [](TestZip& zip) { zip.file(QStringLiteral("a/../inside"), "x"); }},
        {"backslash parent", [](TestZip& zip) { zip.file(QStringLiteral("..\\escaped"), "x"); }},
        {"symbolic link", [](TestZip& zip) { zip.symlink(QStringLiteral("link"), "/etc/passwd"); }},
    };
    for (const auto& c : cases) {
        Workspace space;
        ASSERT_TRUE(QDir().mkpath(space.target()));
        TestZip zip;
        zip.file(QStringLiteral("first.txt"), "harmless");
        c.addBadEntry(zip);
        zip.file(QStringLiteral("last.txt"), "harmless");

        const PackageExtraction extraction = space.extract(zip);

        EXPECT_EQ(extraction.outcome, Outcome::Refused) << c.label;
        EXPECT_TRUE(extraction.error.startsWith(QStringLiteral("Ungültiger Eintrag im Paket: "))) << c.label;
        EXPECT_TRUE(extraction.written.isEmpty()) << c.label;
        // Only the package and the empty program folder made above remain.
        EXPECT_EQ(Workspace::contents(space.dir.path()),
                  QStringList({QStringLiteral("package.zip"), QStringLiteral("program")}))
            << c.label;
        // The absolute case names this path, so the file must not exist afterwards.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/tavrin-escaped"))) << c.label;
    }
}

TEST(PackageExtractor, fileThatIsNoIntactArchiveIsReportedAsSuch)
{
    Workspace space;
    // 4096 copies of one letter compress well, leaving a small archive to cut.
    ASSERT_TRUE(TestZip().file(QStringLiteral("TavrinSMS"), QByteArray(4096, 'p')).writeTo(space.package()));
    const QByteArray whole = readFile(space.package());
    const struct
    {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"text", "this is no archive"},
        {"empty", {}},
        {"truncated", whole.left(whole.size() / 2)},
        {"cut before its end record", whole.left(whole.size() - 10)},
    };
    for (const auto& c : cases) {
        const QString path = space.dir.filePath(QString::fromLatin1(c.label) + QStringLiteral(".zip"));
        ASSERT_TRUE(writeFile(path, c.bytes));
        const PackageExtraction extraction = PackageExtraction::extract(path, space.target());
        EXPECT_EQ(extraction.outcome, Outcome::NotAnArchive) << c.label;
        EXPECT_TRUE(extraction.error.startsWith(QStringLiteral("Die Datei ist kein Zip-Archiv: "))) << c.label;
        // The target folder is not even created when the archive is rejected.
        EXPECT_FALSE(QFileInfo::exists(space.target())) << c.label;
    }
    // A file that does not exist is reported as not an archive as well.
    EXPECT_EQ(PackageExtraction::extract(space.dir.filePath(QStringLiteral("missing.zip")), space.target()).outcome,
              Outcome::NotAnArchive);
}

TEST(PackageExtractor, damagedEntryDataIsFoundBeforeAnythingIsWritten)
{
    Workspace space;
    // Bytes that deflate cannot shrink, so that the middle of the entry's
    // data lies well behind its name in the local header.
    QByteArray payload(4000, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run.
    QRandomGenerator random(7);
    for (char& byte : payload)
        byte = static_cast<char>(random.bounded(256));
    ASSERT_TRUE(TestZip()
                    .file(QStringLiteral("good.txt"), "fine")
                    .file(QStringLiteral("data.bin"), payload)
                    .writeTo(space.package()));
    QByteArray bytes = readFile(space.package());
    const qsizetype name = bytes.indexOf("data.bin");
    ASSERT_GT(name, 0);
    // indexOf finds the first occurrence of the name, which is in the local header; flipping bits
    // 2000 bytes further on lands inside the compressed data of data.bin.
    bytes[name + 2000] = static_cast<char>(bytes[name + 2000] ^ 0x55);
    ASSERT_TRUE(writeFile(space.package(), bytes));

    const PackageExtraction extraction = PackageExtraction::extract(space.package(), space.target());

    EXPECT_EQ(extraction.outcome, Outcome::NotAnArchive);
    // good.txt comes first in the archive yet is not written, so damage anywhere stops the
    // extraction before any file is placed.
    EXPECT_FALSE(QFileInfo::exists(space.inTarget(QStringLiteral("good.txt"))));
}

TEST(PackageExtractor, writeErrorStopsWithTheEntriesBeforeInPlace)
{
    // The path is blocked either by a non-empty folder where the program file should go, or by a
    // plain file where the plugins folder must be created.
    const struct
    {
        const char* label;
        const char* blocked; // a folder where the file should go, or a file where a folder should
        bool blockWithFolder;
        const char* entry;
    } cases[] = {
        {"file path taken by a folder", "TavrinSMS", true, "TavrinSMS"},
        {"folder path taken by a file", "plugins", false, "plugins/libone.so"},
    };
    for (const auto& c : cases) {
        Workspace space;
        const QString blocked = space.inTarget(QString::fromLatin1(c.blocked));
        ASSERT_TRUE(c.blockWithFolder ? QDir().mkpath(blocked + QStringLiteral("/inside"))
                                      : writeFile(blocked, "a file"));

        const PackageExtraction extraction = space.extract(TestZip()
                                                               .file(QStringLiteral("first.txt"), "first")
                                                               .file(QString::fromLatin1(c.entry), kElf)
                                                               .file(QStringLiteral("last.txt"), "last"));

        EXPECT_EQ(extraction.outcome, Outcome::Failed) << c.label;
        EXPECT_TRUE(extraction.error.contains(QStringLiteral(" kann nicht geschrieben werden: "))) << c.label;
        // The error names the full target path of the entry that could not be written.
        EXPECT_TRUE(extraction.error.contains(space.inTarget(QString::fromLatin1(c.entry)))) << c.label;
        // Unlike a refusal, a write error keeps what came before: first.txt stays written and
        // listed, while last.txt is never reached.
        EXPECT_EQ(extraction.written, QStringList {QStringLiteral("first.txt")}) << c.label;
        EXPECT_EQ(readFile(space.inTarget(QStringLiteral("first.txt"))), "first") << c.label;
        EXPECT_FALSE(QFileInfo::exists(space.inTarget(QStringLiteral("last.txt")))) << c.label;
    }
}
