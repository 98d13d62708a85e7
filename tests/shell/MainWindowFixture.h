/*
 * Builds a MainWindow on a fresh temporary folder with a fixed clock, a log writer, a settings
 * store, recorded prompts and a recorded URL opener, all handed to it through one context.
 * window() creates the window only on first use, so a test can write settings, the konfig file or
 * database contacts before start() runs the startup. restart() drops the window and starts a new
 * one on the same folders and settings.
 */
#pragma once

#include "base/AppPaths.h"
#include "base/LogWriter.h"
#include "common/FixedClock.h"
#include "common/RecordingPrompts.h"
#include "common/TestFiles.h"
#include "database/Database.h"
#include "database/FolderStore.h"
#include "database/OwnContactStore.h"
#include "settings/MakerLinks.h"
#include "settings/SettingsStore.h"
#include "shell/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A main window on temporary folders, with recorded message boxes and links.
struct MainWindowFixture
{
    // Only programDir is created; the other three folders are left for the code under test to
    // make.
    static AppPaths pathsIn(const QTemporaryDir& dir)
    {
        AppPaths paths;
        paths.programDir = dir.filePath(QStringLiteral("program"));
        paths.userConfigDir = dir.filePath(QStringLiteral("config"));
        paths.machineConfigDir = dir.filePath(QStringLiteral("machine"));
        paths.userDataDir = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(paths.programDir);
        return paths;
    }

    // Own contacts filed in a new folder of the database, before the window
    // starts.
    void addOwnContacts(const QString& folder, QList<OwnContactRecord> contacts)
    {
        // Opens the database on the fixture's own folders; the contacts are taken by value and
        // each is given the new folder's id.
        Database database(paths, {}, prompts);
        ASSERT_TRUE(database.initialize({})) << database.lastError().toStdString();
        ASSERT_TRUE(database.open());
        const std::optional<qint32> folderId = FolderStore(database.connection()).insert(folder);
        ASSERT_TRUE(folderId);
        for (OwnContactRecord& contact : contacts) {
            contact.folderId = *folderId;
            ASSERT_TRUE(OwnContactStore(database.connection()).insert(contact));
        }
    }

    void writeKonfig(const QByteArray& text) { EXPECT_TRUE(writeFile(paths.konfigIniPath(), text)); }

    QString logText() const
    {
        // Today's log file, named by the fixed clock's date as yyyy-MM-dd.log in the log folder.
        return QString::fromUtf8(readFile(paths.logDir() + QLatin1Char('/') + clock.today().toString(u"yyyy-MM-dd")
                                          + QStringLiteral(".log")));
    }

    MainWindow& window()
    {
        if (!m_form)
            m_form = std::make_unique<MainWindow>(context);
        return *m_form;
    }

    MainWindow& start(QStringList arguments = {})
    {
        StartupEnvironment environment;
        // The program name comes first, in argv[0]'s place.
        environment.arguments = QStringList {QStringLiteral("TavrinSMS")} + arguments;
        environment.programFile = programFile;
        // Startup waits add up in `waited` instead of sleeping; shiftHeld answers whether Shift is
        // down.
        environment.wait = [this](int ms) { waited += ms; };
        environment.shiftHeld = [this] { return shiftHeld; };
        window().runStartup(environment);
        return window();
    }

    // The window gone, as when the program ends.
    void dropWindow() { m_form.reset(); }

    // The window gone and a new one started on the same folders and
    // settings, as in the next program run.
    MainWindow& restart(QStringList arguments = {})
    {
        // Reset first, so window() in start() builds a new window.
        m_form.reset();
        return start(std::move(arguments));
    }

    QTemporaryDir dir;
    // Members are initialized in declaration order, and each of these uses the ones above it:
    // paths needs dir, log needs paths and clock, the store needs log, and context needs all of
    // them.
    AppPaths paths = pathsIn(dir);
    FixedClock clock;
    LogWriter log {paths.logDir(), clock};
    SettingsStore store {paths, log.sink()};
    Settings& settings = store.settings();
    RecordingPrompts prompts;
    RecordingUrlOpener urls;
    MainWindowContext context {paths, clock, log, settings, prompts, urls, MakerLinks::defaults()};

    QString programFile;
    // Total milliseconds the startup asked to wait.
    int waited = 0;
    bool shiftHeld = false;

private:
    std::unique_ptr<MainWindow> m_form;
};
