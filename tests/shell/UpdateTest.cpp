/*
 * Tests the update check end to end against a local gateway process that serves HTTPS with
 * certificates generated once for the suite. `SetUp` places small executable files for the client
 * and the command line in the program folder. Each test may fill the offers folder with zip
 * packages and an offers.json list, then calls `startAll` to launch the gateway, write its
 * address, ports and CA file into the configuration and start the window. `checkAndWait` triggers
 * the check and blocks until `queryFinished`. Tests then click through the panel and inspect
 * temp/, the log, prompts, collected progress texts and the argument file the updater script
 * writes.
 */
#include "common/TestZip.h"
#include "gateway/SimProcess.h"
#include "gateway/TestCertificates.h"
#include "history/HistoryStore.h"
#include "history/RecipientHistory.h"
#include "settings/SettingsKeys.h"
#include "shell/HistoryController.h"
#include "shell/MainCommands.h"
#include "shell/MainWindowFixture.h"
#include "shell/UpdateController.h"
#include "update/widgets/UpdatePanel.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Command = MainCommands::Command;

namespace {

// The updater as the tests offer it: a script that writes down how it was
// started.
const QByteArray kUpdaterScript = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/updater-args.txt\"\n";

// A window whose program folder holds the client and the command line, and
// a local gateway (with HTTPS, which the update query always uses) that
// offers what the test puts into its offers folder.
class UpdateTest : public ::testing::Test, protected MainWindowFixture
{
protected:
    // The certificate folder lives until `TearDownTestSuite`, so every test reuses the same files;
    // a failed generation reports its error text.
    static void SetUpTestSuite()
    {
        s_certDir = std::make_unique<QTemporaryDir>();
        s_certs = TestCertificates::generate(s_certDir->path());
        ASSERT_TRUE(s_certs.ok()) << s_certs.error.toStdString();
    }
    static void TearDownTestSuite() { s_certDir.reset(); }

    // Both programs get the owner execute bit added. `programFile` points at the client inside the
    // program folder, whereas the package-managed test moves it under /usr/bin before starting.
    void SetUp() override
    {
        for (const auto& [name, content] :
             {std::pair {u"TavrinSMS"_s, "client"}, std::pair {u"tavrinsms-cli"_s, "cli"}}) {
            const QString program = paths.programDir + u"/"_s + name;
            ASSERT_TRUE(writeFile(program, content));
            QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        }
        programFile = paths.programDir + u"/TavrinSMS"_s;
        ASSERT_TRUE(settings.setValue(SettingsKeys::kApikey, u"KEY-0815"_s));
    }

    // The window's kept-alive connections go before the gateway stops.
    void TearDown() override { dropWindow(); }

    QString offersDir() const { return dir.filePath(u"offers"_s); }

    // The three packages: the client, the command line and the updater's
    // own package under a name in other letter case.
    void offerThree()
    {
        // The updater's zip keeps the upper-case ".ZIP" extension and takes its mode from
        // `updaterMode`, so a test changes that field before calling. Each offers.json entry pairs
        // a filename with a version and the zip that holds it.
        ASSERT_TRUE(
            TestZip().file(u"TavrinSMS"_s, "new client", S_IFREG | 0755).writeTo(offersDir() + u"/TavrinSMS.zip"_s));
        ASSERT_TRUE(TestZip().file(u"tavrinsms-cli"_s, "new cli", S_IFREG | 0755).writeTo(offersDir() + u"/cli.zip"_s));
        ASSERT_TRUE(TestZip()
                        .file(u"tavrincomreplace"_s, kUpdaterScript, updaterMode)
                        .writeTo(offersDir() + u"/TavrinComReplace.ZIP"_s));
        ASSERT_TRUE(writeFile(offersDir() + u"/offers.json"_s,
                              R"([{"filename":"tavrinsms","version":"1.0.0.2","file":"TavrinSMS.zip"},)"
                              R"({"filename":"tavrinsms-cli","version":"1.0.0.2","file":"cli.zip"},)"
                              R"({"filename":"tavrincomreplace","version":"1.0.0.2","file":"TavrinComReplace.ZIP"}])"));
    }

    void startAll(bool withOffers)
    {
        QStringList arguments {u"--https-port"_s, u"0"_s, u"--cert"_s, s_certs.certFile, u"--key"_s, s_certs.keyFile};
        if (withOffers)
            arguments << u"--offers"_s << offersDir();
        QDir().mkpath(dir.filePath(u"sim"_s));
        m_sim = std::make_unique<SimProcess>(dir.filePath(u"sim"_s), arguments);
        ASSERT_TRUE(m_sim->start()) << m_sim->standardError().toStdString();
        writeKonfig(
            u"[gateway]\nhost=127.0.0.1:%1\nhttps_port=%2\ncafile=%3\n[debug]\nlevel=1\n"_s.arg(m_sim->httpPort())
                .arg(m_sim->httpsPort())
                .arg(s_certs.caFile)
                .toUtf8());
        start();
        QObject::connect(updates().panel(), &UpdatePanel::progressTextChanged, updates().panel(),
                         [this](const QString& text) { labels << text; });
    }

    UpdateController& updates() { return *window().updates(); }

    // The check runs over the network, so the wait allows up to 20 s, and `ASSERT` stops the test
    // if it times out.
    void checkAndWait()
    {
        QSignalSpy finished(&updates(), &UpdateController::queryFinished);
        window().commands()->action(Command::CheckForUpdates)->trigger();
        ASSERT_TRUE(finished.wait(20000));
    }

    QString tempFile(const QString& name) const { return paths.programDir + u"/temp/"_s + name; }

    static inline std::unique_ptr<QTemporaryDir> s_certDir;
    static inline TestCertificates s_certs;
    std::unique_ptr<SimProcess> m_sim;
    // Defaults to a regular file with 0755 permissions, so the unpacked updater can run.
    quint32 updaterMode = S_IFREG | 0755;
    QStringList labels;
};

// Without offers, the user is told the version is current, the panel stays hidden and the check
// command is enabled again. The gateway records exactly one request, an update action that lists
// the updater's file name.
TEST_F(UpdateTest, withNothingOfferedTheUserHearsThatTheVersionIsCurrent)
{
    startAll(false);
    checkAndWait();
    EXPECT_EQ(prompts.informations, QStringList {u"Sie benutzen die aktuelle Version!"_s});
    EXPECT_FALSE(updates().panel()->isVisible());
    EXPECT_TRUE(window().commands()->action(Command::CheckForUpdates)->isEnabled());
    const std::vector<std::string> lines = m_sim->recordedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("action":"update")"), std::string::npos);
    EXPECT_NE(lines[0].find(R"("filename":"tavrincomreplace")"), std::string::npos) << "the updater is always listed";
}

TEST_F(UpdateTest, threeOffersAreDownloadedCheckedUnpackedAndHandedToTheUpdater)
{
    offerThree();
    startAll(true);
    // A history entry and `kHistoryOK` are set before the check so the last assertions can show
    // the history reached the user file before the handover.
    window().history()->history().add(u"Anna"_s, u"0171 1"_s);
    settings.setValue(SettingsKeys::kHistoryOK, true);
    QSignalSpy handedOver(&window(), &MainWindow::updaterStarted);

    checkAndWait();
    EXPECT_TRUE(prompts.informations.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates().panel()->isVisible(); }));
    EXPECT_EQ(updates().offers().size(), 3);
    QTest::mouseClick(updates().panel()->continueButton(), Qt::LeftButton);
    // The menu bar is disabled while the downloads run.
    EXPECT_FALSE(window().menuBar()->isEnabled()) << "no send job while the downloads use the gateway client";
    ASSERT_TRUE(handedOver.wait(30000)) << prompts.errors.join(u"; "_s).toStdString();

    // Consecutive repeats are collapsed, leaving the sequence: count, version check, three
    // downloads, extraction of the updater's package, then done.
    QStringList steps;
    for (const QString& label : std::as_const(labels)) {
        if (steps.isEmpty() || steps.last() != label)
            steps << label;
    }
    EXPECT_EQ(steps,
              (QStringList {u"Anzahl Downloads: 3"_s, u"Gesamtfortschritt: Prüfe Dateiversion"_s,
                            u"Gesamtfortschritt: lade Datei (1 / 3)"_s, u"Gesamtfortschritt: lade Datei (2 / 3)"_s,
                            u"Gesamtfortschritt: lade Datei (3 / 3)"_s, u"Detailfortschritt: Extrahiere"_s,
                            u"Detailfortschritt"_s, u"Gesamtfortschritt: lade Datei (3 / 3)"_s,
                            u"Gesamtfortschritt: Fertig"_s}));
    EXPECT_EQ(updates().downloadsStarted(), 3);

    // The packages wait in temp/ for the updater; its own package is
    // unpacked into the program folder and gone.
    EXPECT_TRUE(QFileInfo::exists(tempFile(u"TavrinSMS.zip"_s)));
    EXPECT_TRUE(QFileInfo::exists(tempFile(u"cli.zip"_s)));
    EXPECT_FALSE(QFileInfo::exists(tempFile(u"TavrinComReplace.ZIP"_s)));
    // No ".part" file may remain in temp/ after the downloads.
    EXPECT_TRUE(QDir(paths.programDir + u"/temp"_s).entryList({u"*.part"_s}, QDir::Files).isEmpty());
    // The client still holds its `SetUp` content, since replacing it is left to the updater.
    EXPECT_EQ(readFile(paths.programDir + u"/TavrinSMS"_s), "client") << "the updater replaces the client";

    // The updater was started with exactly one argument.
    const QString args = paths.programDir + u"/updater-args.txt"_s;
    // The script runs as a separate process, so the test polls up to 10 s for its output. The
    // first line is `$#` = 1 and the second is the single argument.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(args).size() > 0; }, 10000));
    EXPECT_EQ(readFile(args), "1\n-TavrinSMS update\n");

    // What the user sent to is kept, though the window never closed.
    SettingsStore reread(paths, {});
    const TextResult phone =
        reread.settings().userFile().readText(SettingsKeys::kHistoryKey, HistoryStore::phoneValue(1));
    EXPECT_TRUE(phone.found());
}

TEST_F(UpdateTest, aDownloadWithoutTheOfferedChecksumIsDeletedAndAnUnusableUpdaterKeepsTheProgram)
{
    // Removing the execute bits makes the unpacked updater unusable for this test.
    updaterMode = S_IFREG | 0644; // made without execute bits
    offerThree();
    startAll(true);
    // The file changes after the gateway took its checksum.
    ASSERT_TRUE(TestZip().file(u"tavrinsms-cli"_s, "tampered", S_IFREG | 0755).writeTo(offersDir() + u"/cli.zip"_s));
    QSignalSpy handedOver(&window(), &MainWindow::updaterStarted);
    // The test waits for `downloadsFinished` rather than `updaterStarted`, because no handover is
    // expected.
    QSignalSpy downloaded(&updates(), &UpdateController::downloadsFinished);

    checkAndWait();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates().panel()->isVisible(); }));
    QTest::mouseClick(updates().panel()->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(downloaded.wait(30000));

    // Only the rewritten cli package fails its checksum, so it alone is deleted and logged, while
    // the client package stays.
    EXPECT_FALSE(QFileInfo::exists(tempFile(u"cli.zip"_s)));
    EXPECT_TRUE(QFileInfo::exists(tempFile(u"TavrinSMS.zip"_s)));
    EXPECT_TRUE(logText().contains(u"Prüfsumme falsch, Datei gelöscht: "_s + tempFile(u"cli.zip"_s)));

    // The unpacked updater cannot run: the program stays and says why.
    EXPECT_EQ(handedOver.size(), 0);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors.first().contains(u"nicht ausführbar"_s));
    // After the error the panel stays open with continue enabled and the menu bar usable again;
    // cancel then hides the panel.
    EXPECT_TRUE(updates().panel()->isVisible());
    EXPECT_TRUE(updates().panel()->continueButton()->isEnabled());
    EXPECT_TRUE(window().menuBar()->isEnabled());
    QTest::mouseClick(updates().panel()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(updates().panel()->isVisible());
}

TEST_F(UpdateTest, aPackageManagedInstallationShowsTheOffersAndWritesNothing)
{
    programFile = u"/usr/bin/TavrinSMS"_s;
    offerThree();
    startAll(true);
    checkAndWait();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates().panel()->isVisible(); }));
    // With the client under /usr/bin, the offers are shown but continue is disabled, and the note
    // names package management and the offered client version.
    EXPECT_FALSE(updates().panel()->continueButton()->isEnabled());
    EXPECT_TRUE(updates().panel()->noteLabel()->text().contains(u"Paketverwaltung"_s));
    EXPECT_TRUE(updates().panel()->noteLabel()->text().contains(u"TavrinSMS 1.0.0.2"_s));
    // Even a direct `runStep()` must create no temp folder, checked after a 200 ms wait.
    updates().runStep();
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(paths.programDir + u"/temp"_s));
}

} // namespace

// Client (this test's window), gateway and updater as the user meets them:
// the offer is downloaded, the real updater unpacked and started, it waits
// for the window to go, installs the client's package and starts the client
// again with " update".
TEST_F(UpdateTest, theUpdaterInstallsTheDownloadedClientAndStartsItAgain)
{
    // `TAVRIN_UPDATER_PATH` names the built updater, which is packed with `fileWithoutMode`. The
    // new client package holds a script that records its own arguments.
    QFile updater(QStringLiteral(TAVRIN_UPDATER_PATH));
    ASSERT_TRUE(updater.open(QIODevice::ReadOnly));
    const QByteArray restartedClient =
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/client-args.txt\"\n";
    ASSERT_TRUE(
        TestZip().file(u"TavrinSMS"_s, restartedClient, S_IFREG | 0755).writeTo(offersDir() + u"/TavrinSMS.zip"_s));
    ASSERT_TRUE(TestZip()
                    .fileWithoutMode(u"tavrincomreplace"_s, updater.readAll())
                    .writeTo(offersDir() + u"/tavrincomreplace.zip"_s));
    ASSERT_TRUE(writeFile(offersDir() + u"/offers.json"_s,
                          R"([{"filename":"tavrinsms","version":"1.0.0.2","file":"TavrinSMS.zip"},)"
                          R"({"filename":"tavrincomreplace","version":"1.0.0.2","file":"tavrincomreplace.zip"}])"));
    startAll(true);
    QSignalSpy handedOver(&window(), &MainWindow::updaterStarted);
    checkAndWait();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates().panel()->isVisible(); }));
    QTest::mouseClick(updates().panel()->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(handedOver.wait(30000)) << prompts.errors.join(u"; "_s).toStdString();

    // The updater waits while the window exists.
    QTest::qWait(1500);
    // After 1.5 s with the window alive, the client file is still the old one.
    EXPECT_EQ(readFile(paths.programDir + u"/TavrinSMS"_s), "client");
    // Dropping the window lets the waiting updater proceed.
    dropWindow(); // the program ends

    const QString args = paths.programDir + u"/client-args.txt"_s;
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(args).size() > 0; }, 20000));
    // One argument, " update" with its leading space. The client file now holds the script from
    // the package, and its zip has left temp/.
    EXPECT_EQ(readFile(args), "1\n update\n");
    EXPECT_EQ(readFile(paths.programDir + u"/TavrinSMS"_s), restartedClient);
    EXPECT_FALSE(QFileInfo::exists(tempFile(u"TavrinSMS.zip"_s))) << "installed packages go";
}
