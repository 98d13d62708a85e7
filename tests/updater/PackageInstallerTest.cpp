/*
 * Tests PackageInstaller, whose installAll unpacks each archive in the program folder's temp
 * folder into the program folder and deletes it, and whose libraryOf maps a package name to the
 * library it replaces. ProgramFolder and TestZip build the folder and archives, and
 * RegistrationLog points the probe libraries at a log file for one test. Result carries ok, an
 * error text, and the installed and discarded package names. The tests check those lists, what is
 * left in temp, which files were written, and the unregister and register calls made around a
 * library package.
 */
#include "updater/PackageInstaller.h"

#include "updater/UpdaterFixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

QStringList tempContents(const ProgramFolder& folder)
{
    // Names sorted, with . and .. left out and folders included, so a leftover folder would show
    // up too.
    return QDir(folder.file(QStringLiteral("temp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray probeBytes(const char* probe)
{
    return readFile(QString::fromUtf8(probe));
}

// Registration calls land in a log file for the duration of one test.
struct RegistrationLog
{
    // dir is declared before path because path's initializer uses it, and members are initialized
    // in declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("registration.log"));

    // Set in the constructor and removed in the destructor, so the variable exists exactly as long
    // as the object.
    RegistrationLog() { qputenv("TAVRIN_REGISTRATION_LOG", QFile::encodeName(path)); }
    ~RegistrationLog() { qunsetenv("TAVRIN_REGISTRATION_LOG"); }
    QByteArray lines() const { return readFile(path); }
};

} // namespace

TEST(PackageInstaller, unpacksEveryPackageAndDeletesItLeavingOtherFilesAlone)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.addFile(QStringLiteral("TavrinSMS"), "old"));
    ASSERT_TRUE(folder.addPackage(QStringLiteral("TavrinSMS.zip"),
                                  TestZip().file(QStringLiteral("TavrinSMS"), "new", S_IFREG | 0755)));
    ASSERT_TRUE(
        folder.addPackage(QStringLiteral("help.zip"), TestZip().file(QStringLiteral("help/index.html"), "<html>")));
    ASSERT_TRUE(writeFile(folder.package(QStringLiteral("empty.zip")), {})); // still downloading
    ASSERT_TRUE(writeFile(folder.package(QStringLiteral("notes.txt")), "no package"));
    // A folder named like a package is not an archive file and is left as it is, like the empty
    // file and the non-.zip file.
    ASSERT_TRUE(QDir().mkpath(folder.package(QStringLiteral("folder.zip"))));

    const PackageInstaller::Result result = PackageInstaller(folder.path()).installAll();

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.installed, QStringList({QStringLiteral("TavrinSMS.zip"), QStringLiteral("help.zip")}));
    EXPECT_TRUE(result.discarded.isEmpty());
    // An existing file in the program folder is overwritten with the packaged content.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("TavrinSMS"))), "new");
    // Entries in subfolders create those folders in the program folder.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("help/index.html"))), "<html>");
    EXPECT_EQ(tempContents(folder),
              QStringList({QStringLiteral("empty.zip"), QStringLiteral("folder.zip"), QStringLiteral("notes.txt")}));
}

TEST(PackageInstaller, packageThatIsNoArchiveOrLeavesTheFolderIsDeletedUnopened)
{
    ProgramFolder folder;
    ASSERT_TRUE(writeFile(folder.package(QStringLiteral("broken.zip")), "no archive at all"));
    // Only one of the two entries leads out of the folder, yet the check below shows the harmless
    // one is not written either: the whole package is refused before anything is unpacked.
    ASSERT_TRUE(folder.addPackage(QStringLiteral("escape.zip"), TestZip()
                                                                    .file(QStringLiteral("harmless.txt"), "x")
                                                                    .file(QStringLiteral("../escaped.txt"), "x")));
    ASSERT_TRUE(folder.addPackage(QStringLiteral("good.zip"), TestZip().file(QStringLiteral("good.txt"), "fine")));

    const PackageInstaller::Result result = PackageInstaller(folder.path()).installAll();

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.discarded, QStringList({QStringLiteral("broken.zip"), QStringLiteral("escape.zip")}));
    EXPECT_EQ(result.installed, QStringList {QStringLiteral("good.zip")});
    // Discarded packages are deleted too, so temp ends empty when every package was either
    // installed or discarded.
    EXPECT_TRUE(tempContents(folder).isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("harmless.txt"))));
    EXPECT_FALSE(QFile::exists(folder.dir.filePath(QStringLiteral("escaped.txt"))));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("good.txt"))), "fine");
}

TEST(PackageInstaller, libraryPackageIsTheOneWhoseNameStartsWithTheLibrarysName)
{
    const PackageInstaller installer(QStringLiteral("/opt/tavrin"));
    const struct
    {
        const char* package;
        const char* library;
    } cases[] = {
        {"TavrincomIE.zip", "/opt/tavrin/TavrincomIE.so"},
        {"tavrincomie.zip", "/opt/tavrin/tavrincomie.so"},
        {"TAVRINCOMIE.2.0.zip", "/opt/tavrin/TAVRINCOMIE.so"},
        {"TavrincomIE2.zip", ""},
        {"TavrinSMS.zip", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(installer.libraryOf(QString::fromLatin1(c.package)), QString::fromLatin1(c.library)) << c.package;
}

TEST(PackageInstaller, libraryIsUnregisteredBeforeAndRegisteredAfterItsPackageIsUnpacked)
{
    const struct
    {
        const char* label;
        std::function<bool(const ProgramFolder&)> addPackage;
        QByteArray expectedLog;
        const char* libraryAfterwards; // the probe whose bytes lie there afterwards
    } cases[] = {
        {"new library",
         [](const ProgramFolder& folder) {
             // The packaged library replaces the old one; the log shows the old one unregistered
             // before unpacking and the new one registered after.
             return folder.addPackage(QStringLiteral("TavrincomIE.zip"),
                                      TestZip().file(QStringLiteral("TavrincomIE.so"), probeBytes(TAVRIN_PROBE_NEW),
                                                     S_IFREG | 0755));
         },
         "old unregister\nnew register\n", TAVRIN_PROBE_NEW},
        // The old library stays, and is registered again.
        {"invalid package",
         [](const ProgramFolder& folder) {
             return writeFile(folder.package(QStringLiteral("TavrincomIE.zip")), "no archive");
         },
         "old unregister\nold register\n", TAVRIN_PROBE_OLD},
        // Not registered, and the installation goes on.
        {"library without an unregister entry point",
         [](const ProgramFolder& folder) {
             return folder.addPackage(QStringLiteral("TavrincomIE.zip"),
                                      TestZip().file(QStringLiteral("TavrincomIE.so"),
                                                     probeBytes(TAVRIN_PROBE_INCOMPLETE), S_IFREG | 0755));
         },
         "old unregister\n", TAVRIN_PROBE_INCOMPLETE},
    };
    for (const auto& c : cases) {
        RegistrationLog log;
        ProgramFolder folder;
        ASSERT_TRUE(folder.addFile(QStringLiteral("TavrincomIE.so"), probeBytes(TAVRIN_PROBE_OLD))) << c.label;
        // Owner-only permissions keep the old library from being refused for being writable by
        // others, so its unregister call can run.
        ASSERT_TRUE(QFile::setPermissions(folder.file(QStringLiteral("TavrincomIE.so")),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            << c.label;
        ASSERT_TRUE(c.addPackage(folder)) << c.label;
        // The after.txt from this package existing afterwards shows the installation went past the
        // library package in every case.
        ASSERT_TRUE(folder.addPackage(QStringLiteral("zz-after.zip"), TestZip().file(QStringLiteral("after.txt"), "x")))
            << c.label;

        const PackageInstaller::Result result = PackageInstaller(folder.path()).installAll();

        EXPECT_TRUE(result.ok) << c.label;
        EXPECT_EQ(log.lines(), c.expectedLog) << c.label;
        EXPECT_EQ(readFile(folder.file(QStringLiteral("TavrincomIE.so"))), probeBytes(c.libraryAfterwards)) << c.label;
        EXPECT_TRUE(tempContents(folder).isEmpty()) << c.label;
        EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("after.txt")))) << c.label;
    }
}

TEST(PackageInstaller, writeErrorStopsTheInstallationAndKeepsThePackage)
{
    ProgramFolder folder;
    // A non-empty folder at the path where b.zip wants to write a file makes that write fail.
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("TavrinSMS/in-use"))));
    ASSERT_TRUE(folder.addPackage(QStringLiteral("a.zip"), TestZip().file(QStringLiteral("first.txt"), "1")));
    ASSERT_TRUE(folder.addPackage(QStringLiteral("b.zip"), TestZip().file(QStringLiteral("TavrinSMS"), "new")));
    ASSERT_TRUE(folder.addPackage(QStringLiteral("c.zip"), TestZip().file(QStringLiteral("third.txt"), "3")));

    const PackageInstaller::Result result = PackageInstaller(folder.path()).installAll();

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(folder.file(QStringLiteral("TavrinSMS"))
                                        + QStringLiteral(" kann nicht geschrieben werden: ")))
        << result.error.toStdString();
    // a.zip went in before the failure; b.zip stays in temp, and c.zip is neither unpacked nor
    // removed, so the run stops at the first write error.
    EXPECT_EQ(result.installed, QStringList {QStringLiteral("a.zip")});
    EXPECT_EQ(tempContents(folder), QStringList({QStringLiteral("b.zip"), QStringLiteral("c.zip")}));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("third.txt"))));
}
