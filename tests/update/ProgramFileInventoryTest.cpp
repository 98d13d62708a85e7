#include "update/ProgramFileInventory.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A file that carries a version the way our programs do, inside other bytes.
QByteArray withVersion(const char* version)
{
    // The version sits between other bytes, so it has to be found by its marker anywhere in the
    // content, not read from the start; the zero byte after it ends the version text.
    return QByteArray("\x7f"
                      "ELF some code ")
           + QByteArray("\x01TAVRIN-FILEVERSION:") + version + QByteArray(1, '\0') + QByteArray(" more code");
}

// The QTemporaryDir member removes the folder and everything in it when the struct goes out of
// scope, so each test starts from an empty folder.
struct ProgramFolder
{
    QTemporaryDir dir;

    void add(const QString& name, const QByteArray& bytes, bool executable = true)
    {
        const QString path = dir.filePath(name);
        // A failing ASSERT_TRUE leaves only this helper, not the test; the failure is still
        // recorded and the test carries on with a file missing.
        ASSERT_TRUE(writeFile(path, bytes)) << name.toStdString();
        // Only the owner bits are set, and the execute bit is what separates a program from a
        // library here (compare TAVRINSMS at the end of the first test).
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
    }

    QStringList inventory() const
    {
        QStringList result;
        for (const ProgramFile& file : collectProgramFiles(dir.path())) {
            // A freshly collected listing has nothing to compare against, so no entry may claim an
            // update.
            EXPECT_FALSE(file.hasUpdate());
            // One string per entry lets a whole listing be checked with a single QStringList
            // comparison, order included.
            result << file.name + QLatin1Char(' ') + file.version;
        }
        return result;
    }
};

} // namespace

TEST(ProgramFileInventory, ownProgramsFirstThenOwnLibrariesEachWithItsVersion)
{
    ProgramFolder folder;
    folder.add(QStringLiteral("libtavrinie.so"), withVersion("0.5.0.1"), false);
    folder.add(QStringLiteral("TavrincomIE.so"), withVersion("0.6.0.0"), false);
    folder.add(QStringLiteral("tavrincomreplace"), withVersion("1.0.0.7"));
    folder.add(QStringLiteral("TavrinSMS"), withVersion("1.2.3.4"));
    folder.add(QStringLiteral("tavrinsms-cli"), withVersion("1.2.3.4"));
    // Not reported: what else shares the folder (a shared bin folder), empty
    // files, folders, hidden files.
    folder.add(QStringLiteral("libzip.so.4"), QByteArray("a library of someone else"), false);
    // ls and the helper carry a well-formed version and are executable, yet are not listed, so a
    // version alone does not make a file one of the program's own.
    folder.add(QStringLiteral("ls"), withVersion("9.9.9.9"));
    folder.add(QStringLiteral("tavrinsms-helper"), withVersion("9.9.9.9"));
    // Executable but with no version marker; the empty library, the folder named like a library,
    // the settings file and the hidden file below are refused for other reasons each.
    folder.add(QStringLiteral("start.sh"), QByteArray("#!/bin/sh\n"));
    folder.add(QStringLiteral("libtavrinempty.so"), QByteArray(), false);
    ASSERT_TRUE(QDir(folder.dir.path()).mkpath(QStringLiteral("libtavrinplugins.so")));
    folder.add(QStringLiteral("konfig.ini"), QByteArray("[debug]\nlevel=1\n"), false);
    folder.add(QStringLiteral(".tavrinsms"), withVersion("9.9.9.9"));
    // A file of the program's name that cannot be run is no program.
    folder.add(QStringLiteral("TAVRINSMS"), withVersion("9.9.9.9"), false);

    EXPECT_EQ(folder.inventory(),
              QStringList({QStringLiteral("TavrinSMS 1.2.3.4"), QStringLiteral("tavrincomreplace 1.0.0.7"),
                           QStringLiteral("tavrinsms-cli 1.2.3.4"), QStringLiteral("TavrincomIE.so 0.6.0.0"),
                           QStringLiteral("libtavrinie.so 0.5.0.1")}));
}

TEST(ProgramFileInventory, aSharedBinFolderReportsOnlyTheProgramsOwnFiles)
{
    // Runs against the machine's real /usr/bin, so it assumes no file there counts as the
    // program's own; the only entry left is the appended updater.
    const QList<ProgramFile> files = collectProgramFiles(QStringLiteral("/usr/bin"));
    QStringList names;
    for (const ProgramFile& file : files)
        names << file.name;
    // The failure message is cut to 200 characters because a shared bin folder can hold thousands
    // of names.
    EXPECT_EQ(names, QStringList {kUpdaterFileName}) << names.join(QLatin1Char(' ')).left(200).toStdString();
}

TEST(ProgramFileInventory, theUpdaterIsAlwaysReported)
{
    struct Case
    {
        const char* what;
        QStringList files; // executables, each with version 2.0.0.0
        QStringList expected;
    };
    // The first case writes no files into an existing empty folder; the nonexistent path is
    // checked separately at the end.
    const Case cases[] = {
        {"missing folder", {}, {QStringLiteral("tavrincomreplace 0.0.0.0")}},
        {"updater missing",
         {QStringLiteral("TavrinSMS")},
         {QStringLiteral("TavrinSMS 2.0.0.0"), QStringLiteral("tavrincomreplace 0.0.0.0")}},
        {"updater present in other letters",
         {QStringLiteral("TavrinSMS"), QStringLiteral("TavrincomReplace")},
         {QStringLiteral("TavrinSMS 2.0.0.0"), QStringLiteral("TavrincomReplace 2.0.0.0")}},
        {"a name merely like the updater's",
         {QStringLiteral("tavrincomreplace2")},
         {QStringLiteral("tavrincomreplace 0.0.0.0")}},
    };
    // A fresh ProgramFolder per case keeps files of one case out of the next.
    for (const Case& c : cases) {
        ProgramFolder folder;
        for (const QString& name : c.files)
            folder.add(name, withVersion("2.0.0.0"));
        EXPECT_EQ(folder.inventory(), c.expected) << c.what;
    }
    // A path that does not exist still gives exactly one entry, the appended updater.
    EXPECT_EQ(collectProgramFiles(QStringLiteral("/nonexistent/tavrin-program")).size(), 1);
}

TEST(ProgramFileInventory, unreadableVersionsNeverStopTheListing)
{
    ProgramFolder folder;
    // Marker without a terminating zero byte and with a part that is not a number.
    folder.add(QStringLiteral("TavrinSMS"), QByteArray("\x01TAVRIN-FILEVERSION:1.2.x"));
    folder.add(QStringLiteral("tavrinsms-cli"), withVersion("70000.1.1.1"));
    folder.add(QStringLiteral("libtavrinie.so"), withVersion("3.1.4.1"), false);

    const QList<ProgramFile> files = collectProgramFiles(folder.dir.path());
    // Three files plus the appended updater; a bad version drops only the version, never the
    // entry.
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files.at(0).version, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(files.at(1).version, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(files.at(2).version, QStringLiteral("3.1.4.1"));
    EXPECT_EQ(files.at(3).name, kUpdaterFileName);
}

TEST(ProgramFileInventory, theBuiltProgramReportsTheProjectVersion)
{
    // Reads the real build output folder, so this passes only after the client program has been
    // built there.
    const QList<ProgramFile> files = collectProgramFiles(QStringLiteral(TAVRIN_BINARY_DIR "/client"));
    // Finds by the name field through a projection, so no lambda is needed.
    const auto program = std::ranges::find(files, QStringLiteral("TavrinSMS"), &ProgramFile::name);
    ASSERT_NE(program, files.end());
    EXPECT_EQ(program->version, QStringLiteral(TAVRIN_PROJECT_VERSION));
    EXPECT_EQ(files.last().name, kUpdaterFileName);
}
