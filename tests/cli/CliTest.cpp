/*
 * Runs the command-line program as a child process on folders of its own inside a QTemporaryDir. A
 * fixture passes the program, config, machine-config and data folders to it through environment
 * variables. Some tests first fill the same database directly through Database and the stores,
 * start a gateway simulator (SimProcess) whose recorded request bodies show what was sent, or
 * write an external contact store as vCards. Each test then checks exit codes (0 success, 1
 * failure, 2 refused usage), the exact standard output and the German messages on standard error.
 * The database tests also use a private PostgreSQL server and are skipped when none can be
 * started.
 */
#include "common/PrivatePostgres.h"
#include "common/QtPrinters.h"
#include "common/RecordingPrompts.h"
#include "common/TestFiles.h"
#include "database/Database.h"
#include "database/FolderStore.h"
#include "database/OwnContactStore.h"
#include "gateway/SimProcess.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Result of one run; exitCode stays -1 and both texts stay empty when the process does not finish
// in time, and -1 is also used for a crash.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The command-line program on folders of its own.
class CliTest : public ::testing::Test
{
protected:
    // The program folder exists before any run, so konfig.ini and the log folder can be placed in
    // it.
    CliTest() { QDir().mkpath(programDir()); }

    QString programDir() const { return m_dir.filePath(QStringLiteral("program")); }
    // Depends on m_profile, so changing m_profile between runs gives the program a fresh, empty
    // settings profile while the program and data folders stay the same.
    QString configDir() const { return m_dir.filePath(m_profile); }

    // Standard input is written in full and then closed, so a command reading a value with "-"
    // sees the end of its input instead of waiting for more.
    CliRun run(const QStringList& arguments, const QByteArray& input = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVRIN_PROGRAM_DIR"), programDir());
        env.insert(QStringLiteral("TAVRIN_CONFIG_DIR"), configDir());
        env.insert(QStringLiteral("TAVRIN_MACHINE_CONFIG_DIR"), m_dir.filePath(QStringLiteral("machine")));
        env.insert(QStringLiteral("TAVRIN_DATA_DIR"), m_dir.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TAVRIN_CLI_PATH), arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            return {};
        // Only a normal exit yields the program's exit code; a crash is reported as -1, so it can
        // never pass as a success.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // The same through a shell script, so that arguments can be any bytes,
    // also ones that are no UTF-8.
    CliRun runBytes(const QList<QByteArray>& arguments, const QByteArray& input = {})
    {
        // Each argument is wrapped in single quotes, and each quote inside it becomes '\'' (close,
        // escaped quote, reopen): it's turns into 'it'\''s'. exec replaces the shell, so the exit
        // code is the program's own.
        QByteArray script = "exec '" TAVRIN_CLI_PATH "'";
        // The argument is taken by value because replace() changes it in place.
        for (QByteArray argument : arguments)
            script += " '" + argument.replace("'", "'\\''") + '\'';
        const QString path = m_dir.filePath(QStringLiteral("run.sh"));
        if (!writeFile(path, script + '\n'))
            return {};
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVRIN_PROGRAM_DIR"), programDir());
        env.insert(QStringLiteral("TAVRIN_CONFIG_DIR"), configDir());
        env.insert(QStringLiteral("TAVRIN_MACHINE_CONFIG_DIR"), m_dir.filePath(QStringLiteral("machine")));
        env.insert(QStringLiteral("TAVRIN_DATA_DIR"), m_dir.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("/bin/sh"), {path});
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    void writeKonfig(const QByteArray& text)
    {
        ASSERT_TRUE(writeFile(programDir() + QStringLiteral("/konfig.ini"), text));
    }

    // The simulator keeps its data in its own folder. konfig.ini is rewritten to hold only the
    // gateway line, so any later writeKonfig must repeat that line, as the logging and host tests
    // do.
    void startGateway(const QStringList& arguments = {})
    {
        const QString data = m_dir.filePath(QStringLiteral("sim"));
        QDir().mkpath(data);
        m_sim = std::make_unique<SimProcess>(data, arguments);
        ASSERT_TRUE(m_sim->start()) << m_sim->standardError().toStdString();
        writeKonfig(QStringLiteral("[gateway]\nhost=127.0.0.1:%1\n").arg(m_sim->httpPort()).toUtf8());
    }

    // Every day's log file of the program folder, one after the other.
    QString logText() const
    {
        QString text;
        const QDir logDir(programDir() + QStringLiteral("/log"));
        for (const QString& name : logDir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
            text += QString::fromUtf8(readFile(logDir.filePath(name)));
        }
        return text;
    }

    // The own contacts the command line finds by name, in the same database
    // file it opens.
    void writeOwnContacts()
    {
        AppPaths paths;
        paths.programDir = programDir();
        paths.userConfigDir = configDir();
        paths.machineConfigDir = m_dir.filePath(QStringLiteral("machine"));
        paths.userDataDir = m_dir.filePath(QStringLiteral("data"));
        RecordingPrompts prompts;
        Database database(paths, {}, prompts);
        ASSERT_TRUE(database.initialize({})) << database.lastError().toStdString();
        ASSERT_TRUE(database.open());
        FolderStore folders(database.connection());
        // Folder id 0 is the top level, listed as "eigene Kontaktdaten"; Max Muster goes there and
        // the other three go into the new folder Kunden.
        const std::optional<qint32> kunden = folders.insert(QStringLiteral("Kunden"));
        ASSERT_TRUE(kunden);
        OwnContactStore contacts(database.connection());
        const auto add = [&](qint32 folder, const char* salutation, const char* first, const char* last,
                             const char* mobile, const char* fax) {
            OwnContactRecord record;
            record.folderId = folder;
            record.salutation = QString::fromUtf8(salutation);
            record.firstName = QString::fromUtf8(first);
            record.lastName = QString::fromUtf8(last);
            // fileAs has the form "Last, First"; --contact and the skip messages use this form,
            // for example "Muster, Max".
            record.fileAs = record.lastName + QStringLiteral(", ") + record.firstName;
            record.mobile = QString::fromUtf8(mobile);
            record.fax = QString::fromUtf8(fax);
            ASSERT_TRUE(contacts.insert(record)) << contacts.lastError().toStdString();
        };
        add(0, "Herr", "Max", "Muster", "0151 100", "0611 100");
        add(*kunden, "Frau", "Erika", "Kunde", "0151 200", "");
        add(*kunden, "Herr", "Otto", "Kunde", "0151 300", "0611 300");
        // A contact with a fax number but no mobile number, used for the cases where a recipient
        // is skipped or refused.
        add(*kunden, "Herr", "Ohne", "Handy", "", "0611 400");
    }

    // An external store in the data folder's default place: the store
    // "Firma" with the folders "Kunden" and "Lieferanten".
    void writeStore()
    {
        // Three cards in two folders. Card b has a tab in its name and a fax number marked work.
        // The two birthdays have different forms (--0412 without a year, 19700131 with one), which
        // the listing shows as 12.04. and 31.01.1970.
        const QString store = m_dir.filePath(QStringLiteral("data/Tavrin/contacts/Firma"));
        ASSERT_TRUE(writeFile(store + QStringLiteral("/Kunden/a.vcf"),
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Adler\r\nN:Adler;Anna;;;\r\n"
                              "TEL;TYPE=CELL:+49 (0)171 123-45 67\r\nBDAY:--0412\r\nEND:VCARD\r\n"));
        ASSERT_TRUE(writeFile(store + QStringLiteral("/Kunden/b.vcf"),
                              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bernd\tBach\r\nTEL;TYPE=fax,work:0611 9\r\n"
                              "BDAY:19700131\r\nEND:VCARD\r\n"));
        ASSERT_TRUE(writeFile(store + QStringLiteral("/Lieferanten/c.vcf"),
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Carl Chemie\r\nTEL;TYPE=CELL:0160 1\r\n"
                              "END:VCARD\r\n"));
    }

    // The recorded requests from the given one on, as JSON objects.
    QList<QJsonObject> requestsFrom(size_t first) const
    {
        QList<QJsonObject> bodies;
        const std::vector<std::string> lines = m_sim->recordedLines();
        for (size_t i = first; i < lines.size(); ++i)
            bodies << QJsonDocument::fromJson(QByteArray::fromStdString(lines[i])).object();
        return bodies;
    }

    // Removed with the fixture, so nothing written by one test is seen by another.
    QTemporaryDir m_dir;
    QString m_profile = QStringLiteral("config");
    // Empty until startGateway; tests that never start the gateway must not call requestsFrom or
    // recordedLines.
    std::unique_ptr<SimProcess> m_sim;
};

} // namespace

TEST_F(CliTest, settingsAreTypedAndSecretsStayHidden)
{
    // Names are matched without regard to case, and the sender value keeps its leading and
    // trailing blanks.
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("SenderNr"),
                   QStringLiteral(" Tavrin ")})
                  .exitCode,
              0);
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("sendernr")}).out,
              QStringLiteral(" Tavrin \n"))
        << "names ignore case; the sender is kept as typed";

    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("SMSlength")}).out,
              QStringLiteral("918\n"));
    // A stored 0 is kept as 0 in the list below, but get reports 918, the length the program uses
    // instead.
    ASSERT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("SMSlength"), QStringLiteral("0")})
                  .exitCode,
              0);
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("SMSlength")}).out,
              QStringLiteral("918\n"))
        << "the length the program uses for a stored 0";
    // A switch accepts the word ja and is stored and printed as 1.
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("FlashSMSOK"),
                   QStringLiteral("ja")})
                  .exitCode,
              0);
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("FlashSMSOK")}).out,
              QStringLiteral("1\n"));
    // The own contacts are on until they are switched off.
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("useDataOK:MDB")}).out,
              QStringLiteral("1\n"));
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("usedataok:mdb"),
                   QStringLiteral("0")})
                  .exitCode,
              0);
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("useDataOK:MDB")}).out,
              QStringLiteral("0\n"));
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("useDataOK:Outlook")}).out,
              QStringLiteral("0\n"));

    // Secrets come from standard input and are never printed.
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Apikey")}).out,
              QStringLiteral("nicht gesetzt\n"));
    // "-" makes the value come from standard input; the closing line end is not part of the key.
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Apikey"), QStringLiteral("-")},
                  "ABCD-1234-SECRET\n")
                  .exitCode,
              0);
    ASSERT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Password"),
                   QStringLiteral("geheim")})
                  .exitCode,
              0);
    EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Apikey")}).out,
              QStringLiteral("gesetzt\n"));
    const QByteArray stored = readFile(configDir() + QStringLiteral("/settings.json"));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains("ABCD-1234-SECRET")) << "the key is stored protected";
    EXPECT_FALSE(stored.contains("geheim")) << "the password is stored scrambled";
    // The database server's login, read from standard input, is stored protected as well.
    EXPECT_EQ(run({u"settings"_s, u"set"_s, u"DbPassword"_s, u"-"_s}, "Server-Kennwort 42\n").exitCode, 0);
    EXPECT_EQ(run({u"settings"_s, u"get"_s, u"DbPassword"_s}).out, u"gesetzt\n"_s);
    EXPECT_FALSE(readFile(configDir() + u"/settings.json"_s).contains("Server-Kennwort"));

    // Bytes that are no UTF-8 are refused, not stored as replacement characters.
    const CliRun notUtf8 = run({u"settings"_s, u"set"_s, u"SenderNr"_s, u"-"_s}, "M\xfc"
                                                                                 "ller\n");
    EXPECT_EQ(notUtf8.exitCode, 2);
    EXPECT_TRUE(notUtf8.err.startsWith(u"Die Standardeingabe ist kein gültiger UTF-8-Text."_s))
        << notUtf8.err.toStdString();
    EXPECT_EQ(run({u"settings"_s, u"get"_s, u"SenderNr"_s}).out, u" Tavrin \n"_s) << "the stored value stays";

    // The list shows what is stored; secrets only whether they are.
    const QStringList listed = run({u"settings"_s, u"list"_s}).out.split(u'\n', Qt::SkipEmptyParts);
    // One line per name in the usage text, 27 in all, because several names such as "MailToSMS
    // EMailOK" contain a blank.
    EXPECT_EQ(listed.size(), 27);
    for (const QString& line :
         {u"SenderNr:  Tavrin "_s, u"Apikey: gesetzt"_s, u"Password: gesetzt"_s, u"User: nicht gesetzt"_s,
          u"SMSlength: 0"_s, u"FlashSMSOK: 1"_s, u"HistoryOK: nicht gesetzt"_s, u"useDataOK:MDB: 0"_s,
          u"useDataOK:Outlook: nicht gesetzt"_s})
        EXPECT_TRUE(listed.contains(line)) << line.toStdString();
    // Even the list never prints any part of the stored key.
    EXPECT_FALSE(listed.join(u'\n').contains(u"ABCD"_s));
}

TEST_F(CliTest, settingsUsageErrorsExitWithTwo)
{
    struct Case
    {
        QStringList arguments;
        const char* why;
    };
    // Each case must exit with 2 and explain itself on standard error: no command, no verb,
    // unknown name, non-number, non-switch, and a name that can only be read.
    const Case cases[] = {
        {{}, "no command"},
        {{QStringLiteral("settings")}, "no verb"},
        {{QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Unbekannt")}, "unknown name"},
        {{QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("SMSlength"), QStringLiteral("viele")},
         "not a number"},
        {{QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("secureOK"), QStringLiteral("vielleicht")},
         "not a switch"},
        {{QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("HistoryLength"), QStringLiteral("5")},
         "read only"},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.why;
        EXPECT_FALSE(result.err.isEmpty()) << c.why;
    }
}

TEST_F(CliTest, settingsUsageNamesTheValuesInTheirOrder)
{
    const CliRun result = run({QStringLiteral("settings")});
    EXPECT_EQ(result.exitCode, 2);
    // The exact usage text: the names in their fixed order, so a change in order or spelling shows
    // up here.
    EXPECT_EQ(result.err,
              QStringLiteral(
                  "Aufruf: tavrinsms-cli settings list\n"
                  "        tavrinsms-cli settings get NAME\n"
                  "        tavrinsms-cli settings set NAME WERT   (WERT \"-\": von der Standardeingabe lesen)\n"
                  "Namen: User Password Apikey DbPassword SenderNr minCredits ConfirmEmailAddress FlashSMSOK SMSlength "
                  "MessageSendClearOK HistoryOK HistoryLength DeliveryOK AutostartOK secureOK ConfirmLargeJobOK "
                  "MailToSMS EMailOK MailToSMS SubjectOK MailToSMS MessageOK MailToSMS EMailMaxLengthOK "
                  "MailToSMS SubjectMaxLengthOK MailToSMS MessageMaxLengthOK MailToSMS EMailMaxLength "
                  "MailToSMS SubjectMaxLength MailToSMS MessageMaxLength useDataOK:Outlook useDataOK:MDB\n"));

    const CliRun readOnly =
        run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("historylength"), QStringLiteral("5")});
    // The message uses the name's own spelling, HistoryLength, even though it was typed in lower
    // case.
    EXPECT_EQ(readOnly.err, QStringLiteral("Die Einstellung HistoryLength kann nicht geschrieben werden.\n"));
}

TEST_F(CliTest, sendPrintsOneLinePerRecipientAndTheBalance)
{
    // The simulator is told to refuse 0300; the refused run below expects code 30 for that number.
    startGateway({QStringLiteral("--invalid-number"), QStringLiteral("0300")});
    ASSERT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Apikey"), QStringLiteral("-")},
                  "KEY\n")
                  .exitCode,
              0);

    CliRun ok = run({QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("+49171"), QStringLiteral("--to"),
                     QStringLiteral("0172"), QStringLiteral("--text"), QStringLiteral("Hallo"),
                     QStringLiteral("--flash"), QStringLiteral("--at"), QStringLiteral("2030-01-02 03:04:05")});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    // One line per recipient, the number and the gateway's code separated by a tab, then the
    // balance in German number format.
    EXPECT_EQ(ok.out, QStringLiteral("+49171\t0\n0172\t0\nGuthaben: 99,82 Euro\n"));
    const std::vector<std::string> bodies = m_sim->recordedLines();
    // Two recipients give two requests; the first body carries the send time, the flash type and
    // the key exactly as they were given.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NE(bodies[0].find(R"("senddate":"2030-01-02 03:04:05")"), std::string::npos);
    EXPECT_NE(bodies[0].find(R"("msgtype":"flash")"), std::string::npos);
    EXPECT_NE(bodies[0].find(R"("apikey":"KEY")"), std::string::npos);

    CliRun refused = run({QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("0300"),
                          QStringLiteral("--text"), QStringLiteral("Hallo")});
    // A refused recipient makes the whole run exit with 1, while its line still shows the
    // gateway's code.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.startsWith(QStringLiteral("0300\t30\n")));
}

TEST_F(CliTest, sendLogsTheGatewayAnswerOnlyWithADebugLevel)
{
    startGateway();
    ASSERT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Apikey"), QStringLiteral("K")})
                  .exitCode,
              0);
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        // The log folder is cleared in each round, so the check below sees only the lines of this
        // round's run.
        QDir(programDir() + QStringLiteral("/log")).removeRecursively();
        // The gateway line is written again because writeKonfig replaces the whole file.
        writeKonfig(QStringLiteral("[gateway]\nhost=127.0.0.1:%1\n[debug]\nlevel=%2\n")
                        .arg(m_sim->httpPort())
                        .arg(level)
                        .toUtf8());
        const CliRun sent = run({QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("0171"),
                                 QStringLiteral("--text"), QStringLiteral("Hallo")});
        ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();

        const QString log = logText();
        EXPECT_TRUE(log.contains(QStringLiteral("Datenübertragung erfolgreich"))) << log.toStdString();
        // The gateway's answer is written to the log only at level 1, while the success line is
        // logged at both levels.
        EXPECT_EQ(log.contains(QStringLiteral("Response:[{")), level > 0) << log.toStdString();
    }
}

TEST_F(CliTest, sendWithoutCredentialsOrWithBadArgumentsSendsNothing)
{
    startGateway();
    // Without a key nothing is sent; the run ends with 1 and error 11 about the login.
    CliRun noKey = run({QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("0171"),
                        QStringLiteral("--text"), QStringLiteral("x")});
    EXPECT_EQ(noKey.exitCode, 1);
    EXPECT_TRUE(noKey.err.contains(QStringLiteral("FEHLER 11: Kundennummer/Passwort")));

    ASSERT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Apikey"), QStringLiteral("K")})
                  .exitCode,
              0);
    // Missing number, missing text, a number with a blank, an unreadable send time and an unknown
    // option: each must be refused with 2 and the usage text.
    const QStringList bad[] = {
        {QStringLiteral("send"), QStringLiteral("--text"), QStringLiteral("x")},
        {QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("0171")},
        {QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("0171 22"), QStringLiteral("--text"),
         QStringLiteral("x")},
        {QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("0171"), QStringLiteral("--text"),
         QStringLiteral("x"), QStringLiteral("--at"), QStringLiteral("morgen")},
        {QStringLiteral("send"), QStringLiteral("--bogus")},
    };
    for (const QStringList& arguments : bad) {
        const CliRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(QLatin1Char(' ')).left(80).toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("Aufruf:")));
    }
    // None of the runs above reached the gateway.
    EXPECT_TRUE(m_sim->recordedLines().empty());
}

TEST_F(CliTest, sendToAnUnusableGatewayHostSendsNothing)
{
    startGateway();
    ASSERT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Apikey"), QStringLiteral("-")},
                  "K\n")
                  .exitCode,
              0);
    // A path after the port makes the gateway host unusable; the proxy port drei is not a number
    // and is replaced by 80, which goes to the log.
    writeKonfig(
        QStringLiteral("[gateway]\nhost=127.0.0.1:%1/api\n[proxy]\nport=drei\n").arg(m_sim->httpPort()).toUtf8());
    const CliRun result = run({QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("0171"),
                               QStringLiteral("--text"), QStringLiteral("Hallo")});
    // A bad host ends with 1, before any recipient line is printed.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("Gateway-Host in konfig.ini ungültig: [127.0.0.1:")))
        << result.err.toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("] – es wird nichts gesendet"))) << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("konfig.ini [proxy] port=drei ist ungültig, es gilt 80")));
    EXPECT_TRUE(m_sim->recordedLines().empty());
}

// Faults of the command line: each case runs on a settings profile of its own
// against one gateway.
TEST_F(CliTest, commandLineFaultsAreRefusedOrReportedAsTheyAre)
{
    // The simulator closes the connection for 0700, so that recipient gets no answer and no
    // balance.
    startGateway({QStringLiteral("--close"), QStringLiteral("0700")});
    // The key root under which SettingsFile writes the numbers the program reads back.
    const QString kRoot = QStringLiteral("\\SOFTWARE\\Tavrin\\SMS");
    const auto settingsFile = [this] { return configDir() + QStringLiteral("/settings.json"); };
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        QList<QByteArray> arguments;
        QByteArray input;
        int exitCode;
        const char* out; // exactly
        const char* err; // contained; "" when nothing may be said
    };
    // Every case states the exact standard output and either a part of standard error or "" for
    // none.
    const Case cases[] = {
        {"no answer carried a balance",
         {},
         {"send", "--to", "0700", "--text", "Hallo"},
         {},
         1,
         "0700\t-1\nGuthaben: unbekannt\n",
         ""},
        {"length not stored",
         {},
         {"settings", "get", "SMSlength"},
         {},
         0,
         "918\n",
         "SMSlength: Standardwert (kein gültiger Wert gespeichert)"},
        {"length stored as 0",
         [&] { ASSERT_TRUE(SettingsFile(settingsFile()).writeNumber(kRoot, u"SMSlength", 0)); },
         {"settings", "get", "smslength"},
         {},
         0,
         "918\n",
         "SMSlength: Standardwert (gespeichert ist 0)"},
        {"history length stored as 0",
         [&] { ASSERT_TRUE(SettingsFile(settingsFile()).writeNumber(kRoot, u"HistoryLength", 0)); },
         {"settings", "get", "HistoryLength"},
         {},
         0,
         "20\n",
         "HistoryLength: Standardwert (gespeichert ist 0)"},
        {"length stored as 300",
         [&] { ASSERT_TRUE(SettingsFile(settingsFile()).writeNumber(kRoot, u"SMSlength", 300)); },
         {"settings", "get", "SMSlength"},
         {},
         0,
         "300\n",
         ""},
        {"empty standard input keeps the key",
         {},
         {"settings", "set", "Apikey", "-"},
         "\n",
         2,
         "",
         "kam kein Wert; Apikey bleibt unverändert"},
        {"key on the command line works with a warning",
         {},
         {"settings", "set", "Apikey", "NEU"},
         {},
         0,
         "",
         "Warnung: Apikey auf der Befehlszeile ist für andere Benutzer"},
        {"refused password says why",
         {},
         {"settings", "set", "Password", "-"},
         QByteArray(300, 'p') + '\n',
         1,
         "",
         "Password konnte nicht gespeichert werden: Passwort ist länger als 255 Zeichen"},
        {"unreadable settings file",
         [&] {
             QFile::remove(settingsFile());
             // A symbolic link that points at itself cannot be opened, so reading the settings
             // fails; after this case the key check further down is skipped.
             ASSERT_TRUE(QFile::link(settingsFile(), settingsFile())) << "a link to itself cannot be read";
         },
         {"settings", "get", "SenderNr"},
         {},
         1,
         "",
         "kann nicht gelesen werden"},
        {"message text that is no UTF-8",
         {},
         {"send", "--to", "0171", "--text",
          "Gr\xfc\xdf"
          "e"},
         {},
         2,
         "",
         "Der Nachrichtentext (--text) ist kein gültiger UTF-8-Text."},
    };
    int profile = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new profile folder (profile1, profile2, ...) and so starts with no
        // stored settings apart from the key set next.
        m_profile = QStringLiteral("profile%1").arg(++profile);
        // Uses runBytes for the same reason as the cases do: their arguments may contain bytes
        // that are not UTF-8, which a QStringList cannot carry.
        ASSERT_EQ(runBytes({"settings", "set", "Apikey", "-"}, "KEY\n").exitCode, 0);
        if (c.prepare)
            c.prepare();
        // The number of requests so far, so a refused case can prove that it sent nothing.
        const size_t requests = m_sim->recordedLines().size();

        const CliRun result = runBytes(c.arguments, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_EQ(result.out, QString::fromUtf8(c.out));
        // An empty expectation means standard error must be empty, not that anything is allowed.
        if (*c.err) {
            EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.err))) << result.err.toStdString();
        } else {
            EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        }
        if (c.exitCode == 2) {
            EXPECT_EQ(m_sim->recordedLines().size(), requests) << "nothing is sent after a refusal";
        }
        // Whatever a case did, the key set at its start must still be reported as stored, unless
        // the settings file itself cannot be read.
        if (QFileInfo(settingsFile()).isReadable()) {
            EXPECT_EQ(run({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Apikey")}).out,
                      QStringLiteral("gesetzt\n"))
                << "the key is never erased by a fault";
        }
    }
}

// The send job of the window, from the command line: each case sends or is
// refused, and what reached the gateway is checked from its record.
TEST_F(CliTest, sendUsesTheWindowsSendJobForFaxesContactsAndTestMode)
{
    startGateway();
    writeOwnContacts();
    ASSERT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Apikey"), QStringLiteral("-")},
                  "KEY\n")
                  .exitCode,
              0);
    const QString eins = m_dir.filePath(QStringLiteral("eins.pdf"));
    const QString zwei = m_dir.filePath(QStringLiteral("zwei.pdf"));
    ASSERT_TRUE(writeFile(eins, "%PDF-1 eins"));
    ASSERT_TRUE(writeFile(zwei, "%PDF-1 zwei"));

    using Check = std::function<void(const QList<QJsonObject>&)>;
    struct Case
    {
        const char* name;
        QStringList arguments;
        int exitCode;
        int requests;
        const char* out; // contained
        const char* err; // contained; "" when nothing may be said
        Check check;
    };
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    const Case cases[] = {
        {"fax with a cover sheet and two PDFs in order",
         {s("--fax"), s("--to"), s("06111"), s("--subject"), s("Rechnung"), s("--text"), s("Anbei"), s("--pdf"), eins,
          s("--pdf"), zwei},
         0,
         1,
         "06111\t0\n",
         "",
         [](const QList<QJsonObject>& r) {
             EXPECT_EQ(r[0][u"msgtype"_s].toString(), u"fax"_s);
             // Part 0 is the cover sheet with subject and text, and parts 1 and 2 are the PDFs in
             // the order given; each PDF goes by file name and base64 content.
             const QJsonArray parts = r[0][u"fax"_s].toArray();
             ASSERT_EQ(parts.size(), 3);
             EXPECT_EQ(parts[0][u"faxsubject"_s].toString(), u"Rechnung"_s);
             EXPECT_EQ(parts[0][u"faxbody"_s].toString(), u"Anbei"_s);
             EXPECT_EQ(parts[1][u"faxname"_s].toString(), u"eins.pdf"_s);
             EXPECT_EQ(QByteArray::fromBase64(parts[1][u"faxdata"_s].toString().toLatin1()), "%PDF-1 eins");
             EXPECT_EQ(parts[2][u"faxname"_s].toString(), u"zwei.pdf"_s);
         }},
        {"personalised texts to a contact and a folder",
         {s("--contact"), s("Muster, Max"), s("--folder"), s("kunden"), s("--text"),
          s("Sehr geehrte[EXTM] [ANREDE] [NACHNAME] 😀")},
         0,
         3,
         "0151 100\t0\n0151 200\t0\n0151 300\t0\n",
         "Übergangen (keine Mobilnummer): Handy, Ohne",
         [](const QList<QJsonObject>& r) {
             // [EXTM] adds the male ending only for Herr, so Frau Kunde gets "Sehr geehrte"; the
             // emoji must pass through unchanged.
             EXPECT_EQ(r[0][u"msg"_s].toString(), u"Sehr geehrter Herr Muster 😀"_s);
             EXPECT_EQ(r[1][u"msg"_s].toString(), u"Sehr geehrte Frau Kunde 😀"_s);
             EXPECT_EQ(r[2][u"msg"_s].toString(), u"Sehr geehrter Herr Kunde 😀"_s);
         }},
        {"fax to a contact uses the fax number",
         {s("--fax"), s("--contact"), s("muster, max"), s("--pdf"), eins},
         0,
         1,
         "0611 100\t0\n",
         "",
         {}},
        {"test mode and a scheduled flash",
         {s("--to"), s("0171"), s("--text"), s("Probe"), s("--test"), s("--flash"), s("--at"),
          s("2030-01-02 03:04:05")},
         0,
         1,
         "0171\t0\n",
         "",
         [](const QList<QJsonObject>& r) {
             // Test mode sets donotsend to "1"; flash and the send time are kept as well.
             EXPECT_EQ(r[0][u"donotsend"_s].toString(), u"1"_s);
             EXPECT_EQ(r[0][u"msgtype"_s].toString(), u"flash"_s);
             EXPECT_EQ(r[0][u"senddate"_s].toString(), u"2030-01-02 03:04:05"_s);
         }},
        {"unknown contact",
         {s("--contact"), s("Niemand, Nie"), s("--text"), s("x")},
         2,
         0,
         "",
         "Kein eigener Kontakt heißt \"Niemand, Nie\".",
         {}},
        {"unknown folder",
         {s("--folder"), s("Lieferanten"), s("--text"), s("x")},
         2,
         0,
         "",
         "Es gibt keinen Ordner \"Lieferanten\"",
         {}},
        {"contact without a mobile number",
         {s("--contact"), s("Handy, Ohne"), s("--text"), s("x")},
         2,
         0,
         "",
         "Der Kontakt \"Handy, Ohne\" hat keine Mobilnummer.",
         {}},
        {"unreadable PDF",
         {s("--fax"), s("--to"), s("0611"), s("--pdf"), m_dir.filePath(s("fehlt.pdf"))},
         2,
         0,
         "",
         "kann nicht gelesen werden",
         {}},
        {"fax without content",
         {s("--fax"), s("--to"), s("0611"), s("--subject"), s("nur Betreff")},
         2,
         0,
         "",
         "Ein Fax braucht einen Text (--text) oder mindestens eine PDF-Anlage (--pdf).",
         {}},
        {"PDF without fax",
         {s("--to"), s("0171"), s("--text"), s("x"), s("--pdf"), eins},
         2,
         0,
         "",
         "gibt es nur für ein Fax (--fax)",
         {}},
        {"flash fax",
         {s("--fax"), s("--flash"), s("--to"), s("0611"), s("--text"), s("x")},
         2,
         0,
         "",
         "Ein Fax kann nicht als Flash-SMS (--flash) gesendet werden.",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = m_sim->recordedLines().size();
        // The cases leave out the verb, so "send" is put in front of their arguments.
        const CliRun result = run(QStringList {QStringLiteral("send")} + c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(QString::fromUtf8(c.out))) << result.out.toStdString();
        if (*c.err) {
            EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.err))) << result.err.toStdString();
        } else {
            // When standard output is not a terminal, no progress line is written, so standard
            // error must stay empty for a clean send.
            EXPECT_TRUE(result.err.isEmpty()) << "piped output has no progress line: " << result.err.toStdString();
        }
        const QList<QJsonObject> bodies = requestsFrom(before);
        // The exact number of requests proves both that skipped recipients were not sent and that
        // nothing extra was sent.
        ASSERT_EQ(bodies.size(), c.requests);
        if (c.check)
            c.check(bodies);
    }
}

TEST_F(CliTest, sendRefusesWhatWasNotMeantAndGivesARepeatedNumberItsTextOnce)
{
    startGateway();
    writeOwnContacts();
    ASSERT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Apikey"), QStringLiteral("K")})
                  .exitCode,
              0);
    using Sent = QList<QPair<QString, QString>>;
    struct Case
    {
        const char* name;
        QStringList arguments;
        int exitCode;
        Sent sent;
        const char* err; // contained; "" when nothing may be said
    };
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    // Each case lists the pairs of number and text that must reach the gateway, in order; an empty
    // list means nothing was sent.
    const Case cases[] = {
        {"a send time that has passed",
         {s("--to"), s("0171"), s("--text"), s("Termin"), s("--at"), s("2020-01-02 03:04:05")},
         2,
         {},
         "Der Versandzeitpunkt liegt in der Vergangenheit.\nEs wurde nichts gesendet."},
        {"empty placeholders are named and refused",
         {s("--contact"), s("Muster, Max"), s("--to"), s("0172"), s("--text"), s("[ANREDE] [NACHNAME], Ihr Termin")},
         2,
         {},
         "Für 1 von 2 Empfängern sind Platzhalter leer:\n  0172: [NACHNAME], [ANREDE]\n"},
        {"empty placeholders allowed",
         {s("--to"), s("0172"), s("--text"), s("[ANREDE] [NACHNAME], Ihr Termin"), s("--allow-empty-placeholders")},
         0,
         {{s("0172"), s(" , Ihr Termin")}},
         ""},
        {"the male ending alone is no empty placeholder",
         {s("--to"), s("0172"), s("--text"), s("Sehr geehrte[EXTM] Kundin")},
         0,
         {{s("0172"), s("Sehr geehrter Kundin")}},
         ""},
        {"one number written three ways",
         {s("--to"), s("01711"), s("--to"), s("+491711"), s("--to"), s("00491711"), s("--text"), s("Termin")},
         0,
         {{s("01711"), s("Termin")}},
         "Übergangen (Nummer bereits in der Liste): +491711 [+491711]"},
        {"a contact and its typed number, greeted by name",
         {s("--contact"), s("Muster, Max"), s("--to"), s("0151100"), s("--text"), s("Hallo [VORNAME]"),
          s("--allow-empty-placeholders")},
         0,
         {{s("0151100"), s("Hallo ")}, {s("0151 100"), s("Hallo Max")}}, // typed numbers first
         ""},
        {"a contact and its typed number, one text",
         {s("--contact"), s("Muster, Max"), s("--to"), s("+49151100"), s("--text"), s("Hallo")},
         0,
         {{s("+49151100"), s("Hallo")}},
         "Übergangen (Nummer bereits in der Liste): Muster, Max [0151 100]"},
        {"a fax goes to a number once",
         {s("--fax"), s("--contact"), s("Kunde, Otto"), s("--to"), s("0611300"), s("--text"), s("Anbei")},
         0,
         {{s("0611300"), QString()}},
         "Übergangen (Nummer bereits in der Liste): Kunde, Otto [0611 300]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = m_sim->recordedLines().size();
        const CliRun result = run(QStringList {QStringLiteral("send")} + c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        if (*c.err)
            EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.err))) << result.err.toStdString();
        else
            EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        // Collects number and text from each new request body, in sending order, for the
        // comparison below.
        Sent sent;
        for (const QJsonObject& body : requestsFrom(before))
            sent.append({body[u"dnr"_s].toString(), body[u"msg"_s].toString()});
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(CliTest, textBlocksAreListedShownAddedAndDeletedByNumberOrName)
{
    const QString absage = u"Absage \"Nein\" 🙅 – Grüße"_s;
    CliRun added = run({u"textblocks"_s, u"add"_s, u"Gruß"_s, u"Viele Grüße, Anna"_s});
    EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
    // The new block's number is its place in the list: "Viele Grüße, Anna" has 17 characters.
    EXPECT_EQ(added.out, u"[01]  Gruß (17 Zeichen)\n"_s);
    added = run({u"textblocks"_s, u"add"_s, absage, u"-"_s}, "Zeile 1\r\nZeile 2\n");
    EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
    // The list is in name order, so Absage becomes [01] and Gruß moves to [02]. The 16 characters
    // are 7 + 2 + 7: the inner CRLF counts as two, and the closing line end is dropped.
    EXPECT_EQ(added.out, u"[01]  %1 (16 Zeichen)\n"_s.arg(absage)) << "the closing line end is no part of the text";

    const CliRun list = run({u"textblocks"_s, u"list"_s});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, u"[01]  %1 (16 Zeichen)\n[02]  Gruß (17 Zeichen)\n"_s.arg(absage));

    // A block can be named by its plain number, by its bracketed number or by its full name.
    for (const QString& which : {u"1"_s, u"[01]"_s, absage}) {
        const CliRun shown = run({u"textblocks"_s, u"show"_s, which});
        EXPECT_EQ(shown.exitCode, 0) << which.toStdString();
        EXPECT_EQ(shown.out, u"Zeile 1\nZeile 2\n"_s) << which.toStdString();
    }

    // Deleting by a name that now belongs to a single block removes just that block.
    const CliRun deleted = run({u"textblocks"_s, u"delete"_s, u"Gruß"_s});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_EQ(run({u"textblocks"_s, u"list"_s}).out, u"[01]  %1 (16 Zeichen)\n"_s.arg(absage));
}

TEST_F(CliTest, textBlockInputThatCannotBeStoredIsRefusedInGerman)
{
    // Two blocks with the same name make a lookup by name ambiguous for the show case below.
    ASSERT_EQ(run({u"textblocks"_s, u"add"_s, u"Gruß"_s, u"eins"_s}).exitCode, 0);
    ASSERT_EQ(run({u"textblocks"_s, u"add"_s, u"Gruß"_s, u"zwei"_s}).exitCode, 0);
    const struct
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{u"textblocks"_s, u"add"_s, QString(41, u'ß'), u"Text"_s},
         "Die Bezeichnung des Textbausteins darf höchstens 40 Zeichen lang sein."},
        {{u"textblocks"_s, u"add"_s, u"   "_s, u"Text"_s},
         "Sie haben keine Bezeichnung für den Textbaustein angegeben"},
        {{u"textblocks"_s, u"add"_s, u"Leer"_s, u" \t "_s}, "Sie haben keine Text für den Textbaustein angegeben"},
        {{u"textblocks"_s, u"add"_s, u"Lang"_s, QString(919, u'x')},
         "Der Text des Textbausteins darf höchstens 918 Zeichen lang sein."},
        {{u"textblocks"_s, u"show"_s, u"Gruß"_s}, "Mehrere Textbausteine heißen \"Gruß\"; bitte die Nummer angeben."},
        {{u"textblocks"_s, u"delete"_s, u"3"_s}, "Es gibt keinen Textbaustein Nummer 3 (gespeichert: 2)."},
        {{u"textblocks"_s, u"show"_s, u"Gruss"_s}, "Kein Textbaustein heißt \"Gruss\"."},
        {{u"textblocks"_s, u"remove"_s, u"1"_s}, "Aufruf: tavrinsms-cli textblocks list"},
    };
    for (const auto& c : cases) {
        const CliRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        // The message must come first on standard error, so a refusal starts with its reason.
        EXPECT_TRUE(result.err.startsWith(QString::fromUtf8(c.message))) << result.err.toStdString();
    }
    // Standard input is held to the same UTF-8 rule as the arguments.
    const CliRun notUtf8 = run({u"textblocks"_s, u"add"_s, u"Latin1"_s, u"-"_s}, "Gr\xfc\xdf"
                                                                                 "e\n");
    EXPECT_EQ(notUtf8.exitCode, 2);
    EXPECT_TRUE(notUtf8.err.startsWith(u"Die Standardeingabe ist kein gültiger UTF-8-Text."_s))
        << notUtf8.err.toStdString();
    const CliRun list = run({u"textblocks"_s, u"list"_s});
    // Both blocks are still there with their 4-character texts, so none of the refused runs
    // changed anything.
    EXPECT_EQ(list.out, u"[01]  Gruß (4 Zeichen)\n[02]  Gruß (4 Zeichen)\n"_s) << "nothing was stored or deleted";
}

TEST_F(CliTest, listsAreCreatedShownSentToAndDeletedByNameWithoutRegardToCase)
{
    startGateway();
    ASSERT_EQ(run({u"settings"_s, u"set"_s, u"Apikey"_s, u"-"_s}, "KEY\n").exitCode, 0);
    const QString name = u"Kunden Süd \"A\" 😀"_s;

    // The name has quotes, an umlaut and an emoji; both numbers are stored as typed.
    const CliRun added = run({u"lists"_s, u"add"_s, name, u"0151100"_s, u"+49151200"_s});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_EQ(added.out, u"Verteilerliste \"%1\" mit 2 Empfängern angelegt.\n"_s.arg(name));

    const struct
    {
        QStringList arguments;
        int exitCode;
        const char* err; // contained
    } refusals[] = {
        {{u"lists"_s, u"add"_s, u"KUNDEN SÜD \"a\" 😀"_s, u"0151"_s},
         2,
         "Diese Bezeichnung existiert bereits.\nGeben Sie bitte eine neue Bezeichnung ein"},
        {{u"lists"_s, u"add"_s, QString(41, u'x'), u"0151"_s}, 2, "höchstens 40 Zeichen"},
        {{u"lists"_s, u"add"_s, u"Neu"_s, u"abc"_s}, 2, "Ungültige Rufnummer: abc"},
        {{u"lists"_s, u"add"_s, u"Neu"_s}, 2, "mindestens eine Rufnummer"},
        {{u"lists"_s, u"show"_s, u"Lieferanten"_s}, 1, "Es gibt keine Verteilerliste \"Lieferanten\"."},
        {{u"lists"_s, u"rename"_s, u"x"_s}, 2, "Aufruf: tavrinsms-cli lists list"},
        {{u"send"_s, u"--list"_s, u"Lieferanten"_s, u"--text"_s, u"x"_s},
         2,
         "Es gibt keine Verteilerliste \"Lieferanten\"."},
        {{u"send"_s, u"--fax"_s, u"--list"_s, name, u"--text"_s, u"x"_s}, 2, "Verteilerliste (--list)"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.arguments.join(u' ').toStdString());
        const CliRun refused = run(r.arguments);
        EXPECT_EQ(refused.exitCode, r.exitCode);
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(r.err))) << refused.err.toStdString();
        // Line breaks in the messages are written as a bare line feed.
        EXPECT_FALSE(refused.err.contains(u'\r'));
    }
    EXPECT_TRUE(m_sim->recordedLines().empty()) << "nothing was sent";

    // The list shows the name and the number of recipients, separated by a tab.
    EXPECT_EQ(run({u"lists"_s, u"list"_s}).out, name + u"\t2\n"_s);
    EXPECT_EQ(run({u"lists"_s, u"show"_s, u"kunden süd \"a\" 😀"_s}).out, u"0151100\t0151100\n+49151200\t+49151200\n"_s);

    const CliRun sent = run({u"send"_s, u"--list"_s, u"KUNDEN SÜD \"A\" 😀"_s, u"--text"_s, u"Hallo"_s});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // Both members of the list are sent to, found by the name in upper case; the second request
    // carries the text.
    EXPECT_TRUE(sent.out.startsWith(u"0151100\t0\n+49151200\t0\n"_s)) << sent.out.toStdString();
    ASSERT_EQ(requestsFrom(0).size(), 2);
    EXPECT_EQ(requestsFrom(0)[1][u"msg"_s].toString(), u"Hallo"_s);

    const CliRun deleted = run({u"lists"_s, u"delete"_s, u"kunden süd \"a\" 😀"_s});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_EQ(run({u"lists"_s, u"list"_s}).out, QString());
    // Deleting a list that is no longer there ends with 1.
    EXPECT_EQ(run({u"lists"_s, u"delete"_s, name}).exitCode, 1) << "gone";
}

TEST_F(CliTest, contactsAreListedFromTheSourcesTheWindowReads)
{
    writeOwnContacts();
    writeStore();
    // Columns are source, folder, name, mobile, fax and birthday. The Kunden folder comes before
    // the top-level folder, and empty fields stay as empty columns.
    const QString own = QStringLiteral("eigene\tKunden\tHandy, Ohne\t\t0611 400\t\n"
                                       "eigene\tKunden\tKunde, Erika\t0151 200\t\t\n"
                                       "eigene\tKunden\tKunde, Otto\t0151 300\t0611 300\t\n"
                                       "eigene\teigene Kontaktdaten\tMuster, Max\t0151 100\t0611 100\t\n");
    const QString external = QStringLiteral("extern\tKunden\tAnna Adler\t+49 (0)171 123-45 67\t\t12.04.\n"
                                            "extern\tKunden\tBernd Bach\t\t0611 9\t31.01.1970\n"
                                            "extern\tLieferanten\tCarl Chemie\t0160 1\t\t\n");

    // Out of the box only the own contacts are read.
    CliRun listed = run({QStringLiteral("contacts"), QStringLiteral("list")});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, own);

    ASSERT_EQ(run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("useDataOK:Outlook"),
                   QStringLiteral("1")})
                  .exitCode,
              0);
    listed = run({QStringLiteral("contacts"), QStringLiteral("list")});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // External contacts come first; Bernd's tab shows as a blank and Anna's number keeps its card
    // form.
    EXPECT_EQ(listed.out, external + own) << "the numbers as the cards have them, a tab in a name as a blank";

    EXPECT_EQ(run({QStringLiteral("contacts"), QStringLiteral("list"), QStringLiteral("--source"),
                   QStringLiteral("extern")})
                  .out,
              external);
    // The folder name matches without regard to case, and section() keeps the three Kunden lines
    // of the own contacts and adds back the closing line end.
    EXPECT_EQ(run({QStringLiteral("contacts"), QStringLiteral("list"), QStringLiteral("--folder"),
                   QStringLiteral("kunden"), QStringLiteral("--source"), QStringLiteral("eigene")})
                  .out,
              own.section(u'\n', 0, 2) + u'\n');
    // section() from field 2 onwards returns the third external line with its line end, the only
    // contact in Lieferanten.
    EXPECT_EQ(run({QStringLiteral("contacts"), QStringLiteral("list"), QStringLiteral("--folder"),
                   QStringLiteral("Lieferanten")})
                  .out,
              external.section(u'\n', 2));

    // No verb, an unknown verb, an unknown source and --folder without a value are each refused
    // with 2 and the contacts list usage.
    for (const QStringList& wrong :
         {QStringList {QStringLiteral("contacts")}, QStringList {QStringLiteral("contacts"), QStringLiteral("show")},
          QStringList {QStringLiteral("contacts"), QStringLiteral("list"), QStringLiteral("--source"),
                       QStringLiteral("alle")},
          QStringList {QStringLiteral("contacts"), QStringLiteral("list"), QStringLiteral("--folder")}}) {
        const CliRun refused = run(wrong);
        EXPECT_EQ(refused.exitCode, 2) << wrong.join(u' ').toStdString();
        EXPECT_TRUE(refused.out.isEmpty());
        EXPECT_TRUE(refused.err.contains(QStringLiteral("contacts list"))) << refused.err.toStdString();
    }

    // A store that is gone: what can be read is listed, the failure said.
    ASSERT_TRUE(QDir(m_dir.filePath(QStringLiteral("data/Tavrin/contacts"))).removeRecursively());
    // When the store folder is gone, the own contacts are still listed, but the run ends with 1
    // and names the failure.
    listed = run({QStringLiteral("contacts"), QStringLiteral("list")});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_EQ(listed.out, own);
    EXPECT_TRUE(listed.err.contains(QStringLiteral("externe Kontaktspeicher"))) << listed.err.toStdString();
}

namespace {

TEST_F(CliTest, contactsImportPreviewsStoresOnceAndExportsWhatItReadsBack)
{
    writeOwnContacts();
    const QString fixture = QStringLiteral(TAVRIN_TEST_DATA_DIR "/transfer/office-de.csv");
    const auto contacts = [this](const QStringList& arguments) {
        return run(QStringList {QStringLiteral("contacts")} + arguments);
    };
    // The listing before any import, to prove that a preview stores nothing.
    const QString before = contacts({QStringLiteral("list")}).out;

    // The preview names every row it would skip, with its reason, and every field it cannot take
    // over.
    const CliRun preview = contacts({QStringLiteral("import"), fixture, QStringLiteral("--folder"),
                                     QStringLiteral("kunden"), QStringLiteral("--dry-run")});
    EXPECT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    for (const QString& reason : {QStringLiteral("kein Name und keine Firma"), QStringLiteral("keine Telefonnummer"),
                                  QStringLiteral("bereits im Ordner vorhanden")})
        EXPECT_TRUE(preview.out.contains(QStringLiteral("überspringen (") + reason + u')')) << reason.toStdString();
    EXPECT_TRUE(preview.out.contains(QStringLiteral("nicht übernommen: Telefon privat: 089 999")));
    EXPECT_EQ(contacts({QStringLiteral("list")}).out, before) << "a preview stores nothing";

    const CliRun imported =
        contacts({QStringLiteral("import"), fixture, QStringLiteral("--folder"), QStringLiteral("Kunden")});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    const QString after = contacts({QStringLiteral("list")}).out;
    EXPECT_TRUE(
        after.contains(QStringLiteral("eigene\tKunden\tMüller, Jürgen\t0171 1234567\t089 123457\t03.04.1965\n")))
        << after.toStdString();
    // A second import of the same file finds every row already in the folder, so it stores 0 of
    // them.
    const CliRun again =
        contacts({QStringLiteral("import"), fixture, QStringLiteral("--folder"), QStringLiteral("Kunden")});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("0 von "))) << again.out.toStdString();
    EXPECT_EQ(contacts({QStringLiteral("list")}).out, after);

    // The folder exported and read into the default folder: the same lines there.
    for (const QString& format : {QStringLiteral("vcf"), QStringLiteral("csv")}) {
        // The folder is exported, then the file is imported without --folder, so its contacts land
        // in the top-level folder.
        const QString file = m_dir.filePath(QStringLiteral("kunden.") + format);
        const CliRun exported = contacts({QStringLiteral("export"), file, QStringLiteral("--folder"),
                                          QStringLiteral("Kunden"), QStringLiteral("--format"), format});
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        QStringList folderLines =
            contacts({QStringLiteral("list"), QStringLiteral("--folder"), QStringLiteral("Kunden"),
                      QStringLiteral("--source"), QStringLiteral("eigene")})
                .out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(contacts({QStringLiteral("import"), file}).exitCode, 0);
        QStringList rootLines;
        for (const QString& line : contacts({QStringLiteral("list")}).out.split(u'\n', Qt::SkipEmptyParts)) {
            // Top-level lines other than Max Muster's are the re-imported ones; the folder column
            // is renamed so they can be compared with the Kunden lines.
            if (line.startsWith(QStringLiteral("eigene\teigene Kontaktdaten\t")) && !line.contains(u"Muster"))
                rootLines << QString(line).replace(QStringLiteral("eigene Kontaktdaten"), QStringLiteral("Kunden"));
        }
        // The root is sorted by save-as text, a folder by last name.
        folderLines.sort();
        rootLines.sort();
        EXPECT_EQ(rootLines, folderLines) << format.toStdString();
    }
}

TEST_F(CliTest, contactsImportRefusesBadInputAndStoresNothingOnAFailingDatabase)
{
    writeOwnContacts();
    const QString fixture = QStringLiteral(TAVRIN_TEST_DATA_DIR "/transfer/office-de.csv");
    const QString unknown = m_dir.filePath(QStringLiteral("orte.csv"));
    ASSERT_TRUE(writeFile(unknown, "Ort;Strasse\nBonn;Weg 1\n"));
    const QString before = run({QStringLiteral("contacts"), QStringLiteral("list")}).out;

    // A missing folder, a missing file, a file with unknown columns, no file, --format on import,
    // an unknown export format, and a target folder that does not exist: each must be refused with
    // 2.
    const QList<QStringList> refused {
        {QStringLiteral("import"), fixture, QStringLiteral("--folder"), QStringLiteral("Lieferanten")},
        {QStringLiteral("import"), m_dir.filePath(QStringLiteral("fehlt.csv"))},
        {QStringLiteral("import"), unknown},
        {QStringLiteral("import")},
        {QStringLiteral("import"), fixture, QStringLiteral("--format"), QStringLiteral("csv")},
        {QStringLiteral("export"), m_dir.filePath(QStringLiteral("a.txt")), QStringLiteral("--format"),
         QStringLiteral("xls")},
        {QStringLiteral("export"), m_dir.filePath(QStringLiteral("kein/ordner/a.vcf"))},
    };
    for (const QStringList& arguments : refused) {
        const CliRun result = run(QStringList {QStringLiteral("contacts")} + arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << arguments.join(u' ').toStdString();
    }

    {
        AppPaths paths;
        paths.programDir = programDir();
        paths.userConfigDir = configDir();
        paths.machineConfigDir = m_dir.filePath(QStringLiteral("machine"));
        paths.userDataDir = m_dir.filePath(QStringLiteral("data"));
        RecordingPrompts prompts;
        Database database(paths, {}, prompts);
        ASSERT_TRUE(database.initialize({}));
        ASSERT_TRUE(database.open());
        // The trigger aborts the insert of one contact from the file, so the import fails part way
        // through.
        ASSERT_TRUE(database.connection().execNative(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON kontakte WHEN NEW.phone = '0170 3333' "
                           "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")));
    }
    const CliRun failed = run({QStringLiteral("contacts"), QStringLiteral("import"), fixture});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("injected failure"))) << failed.err.toStdString();
    // The listing is unchanged, so none of the rows imported before the failure were kept.
    EXPECT_EQ(run({QStringLiteral("contacts"), QStringLiteral("list")}).out, before);
}

TEST_F(CliTest, dbInfoNamesTheDatabaseInUseAndItsTables)
{
    const CliRun file = run({u"db"_s, u"info"_s});
    EXPECT_EQ(file.exitCode, 0) << file.err.toStdString();
    // In file mode the first line names the database file inside the data folder; each table
    // follows as its name and two numbers, separated by tabs.
    EXPECT_TRUE(file.out.startsWith(u"Datenbank: Datei "_s + m_dir.filePath(u"data"_s))) << file.out.toStdString();
    EXPECT_TRUE(file.out.contains(u"kontakte\t2\t0\n"_s)) << file.out.toStdString();
    EXPECT_TRUE(file.out.contains(u"gruppen\t2\t1\n"_s)) << file.out.toStdString();
    // db without a verb is a usage error.
    EXPECT_EQ(run({u"db"_s}).exitCode, 2);

    PrivatePostgres server;
    if (!server.isRunning())
        GTEST_SKIP() << "kein PostgreSQL-Server: " << server.problem().toStdString();
    const DatabaseServer shared = server.createDatabase();
    // konfig.ini now names the private server; the password is not written there but comes from
    // the settings.
    writeKonfig(QStringLiteral("[db]\ndriver=postgres\nhost=127.0.0.1\nport=%1\nname=%2\nuser=%3\nsslmode=disable\n")
                    .arg(shared.port)
                    .arg(shared.name, shared.user)
                    .toUtf8());

    // Without the stored password the server refuses the login.
    const CliRun refused = run({u"db"_s, u"info"_s});
    // Without the stored password the login fails, and the run ends with 1 and a message saying
    // so.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith(u"Die Datenbank kann nicht verwendet werden: "_s)) << refused.err.toStdString();

    ASSERT_EQ(run({u"settings"_s, u"set"_s, u"DbPassword"_s, u"-"_s}, shared.password.toUtf8() + '\n').exitCode, 0);
    // A block written through the server must be read back from it, which proves the program
    // really uses the server.
    ASSERT_EQ(run({u"textblocks"_s, u"add"_s, u"Gruß"_s, u"Hallo vom Server"_s}).exitCode, 0);
    const CliRun info = run({u"db"_s, u"info"_s});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.startsWith(
        u"Datenbank: PostgreSQL-Server 127.0.0.1:%1\nDatenbankname: %2\nBenutzer: tavrin\n"_s.arg(shared.port)
            .arg(shared.name)))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(u"textbaustein\t1\t1\n"_s)) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(u"gruppen\t2\t1\n"_s)) << info.out.toStdString();
    // Neither the output nor the log may contain the server password.
    EXPECT_FALSE(info.out.contains(shared.password));
    EXPECT_EQ(run({u"textblocks"_s, u"show"_s, u"Gruß"_s}).out, u"Hallo vom Server\n"_s);
    EXPECT_FALSE(logText().contains(shared.password)) << "the password is never logged";
}

TEST_F(CliTest, dbCopyToServerCopiesTheFileOnceAndNamesWhatItCopiedAndSkipped)
{
    // Without a server in konfig.ini the copy cannot run and ends with 1; db copy without
    // --to-server is a usage error.
    const CliRun noServer = run({u"db"_s, u"copy"_s, u"--to-server"_s});
    EXPECT_EQ(noServer.exitCode, 1);
    EXPECT_TRUE(noServer.err.startsWith(u"konfig.ini nennt keinen PostgreSQL-Server"_s)) << noServer.err.toStdString();
    EXPECT_EQ(run({u"db"_s, u"copy"_s}).exitCode, 2);

    PrivatePostgres server;
    if (!server.isRunning())
        GTEST_SKIP() << "kein PostgreSQL-Server: " << server.problem().toStdString();
    const DatabaseServer shared = server.createDatabase();
    const QByteArray serverKonfig =
        QStringLiteral("[db]\ndriver=postgres\nhost=127.0.0.1\nport=%1\nname=%2\nuser=%3\nsslmode=disable\n")
            .arg(shared.port)
            .arg(shared.name, shared.user)
            .toUtf8();
    ASSERT_EQ(run({u"settings"_s, u"set"_s, u"DbPassword"_s, u"-"_s}, shared.password.toUtf8() + '\n').exitCode, 0);
    const QString file = m_dir.filePath(u"data/Tavrincom GmbH/Sendora/tavrinsms.mdb"_s);
    writeKonfig(serverKonfig);
    // With a server configured but no database file, the copy ends with 1, and the check below
    // shows that no empty file was created.
    const CliRun noFile = run({u"db"_s, u"copy"_s, u"--to-server"_s});
    EXPECT_EQ(noFile.exitCode, 1);
    EXPECT_EQ(noFile.err, u"Es gibt keine Datenbankdatei zum Kopieren: "_s + file + u" ist nicht vorhanden.\n"_s);
    EXPECT_FALSE(QFileInfo::exists(file)) << "no empty file is made for nothing";

    // An empty konfig.ini switches back to the file, which is then filled: four contacts in two
    // folders, one block, and the lists Team (two numbers) and Kunden (one number).
    writeKonfig({});
    writeOwnContacts();
    ASSERT_EQ(run({u"textblocks"_s, u"add"_s, u"Gruß"_s, u"Bis bald"_s}).exitCode, 0);
    ASSERT_EQ(run({u"lists"_s, u"add"_s, u"Team"_s, u"+4915110000"_s, u"+4915120000"_s}).exitCode, 0);
    const QString contactsInFile = run({u"contacts"_s, u"list"_s}).out;
    ASSERT_EQ(run({u"lists"_s, u"add"_s, u"Kunden"_s, u"+4915140000"_s}).exitCode, 0);
    const QString teamInFile = run({u"lists"_s, u"show"_s, u"Team"_s}).out;

    // The server already has a list of that name with another recipient.
    writeKonfig(serverKonfig);
    // The server's list has the same name in other case and another number, so it conflicts with
    // Kunden from the file.
    ASSERT_EQ(run({u"lists"_s, u"add"_s, u"KUNDEN"_s, u"+4915130000"_s}).exitCode, 0);
    const QString conflict = u"Nicht kopiert: Verteilerliste „Kunden“, auf dem Server gibt es eine gleichnamige Liste "
                             u"mit anderem Inhalt.\n"_s;
    const QString head = u"Kopiert von "_s + file + u" nach "_s + shared.describe() + u'\n';
    const CliRun first = run({u"db"_s, u"copy"_s, u"--to-server"_s});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    // First copy: of the two folders, one is copied and one is already on the server; 4 contacts
    // and 1 block are copied; Team is copied with its 2 entries; Kunden is not copied and is
    // named.
    EXPECT_EQ(first.out, head
                             + u"Ordner: 1 kopiert, 1 übersprungen\n"
                               u"Kontakte: 4 kopiert, 0 übersprungen\n"
                               u"Textbausteine: 1 kopiert, 0 übersprungen\n"
                               u"Verteilerlisten: 1 kopiert (2 Einträge), 0 übersprungen, 1 nicht kopiert\n"_s
                             + conflict);
    const CliRun second = run({u"db"_s, u"copy"_s, u"--to-server"_s});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    // A second copy finds everything already there, so everything is skipped; the conflict is
    // reported again.
    EXPECT_EQ(second.out, head
                              + u"Ordner: 0 kopiert, 2 übersprungen\n"
                                u"Kontakte: 0 kopiert, 4 übersprungen\n"
                                u"Textbausteine: 0 kopiert, 1 übersprungen\n"
                                u"Verteilerlisten: 0 kopiert (0 Einträge), 1 übersprungen, 1 nicht kopiert\n"_s
                              + conflict);
    // Afterwards the server shows the same contacts and the same Team list as the file did, and
    // its own Kunden list keeps its own number.
    EXPECT_EQ(run({u"contacts"_s, u"list"_s}).out, contactsInFile);
    EXPECT_EQ(run({u"lists"_s, u"show"_s, u"Team"_s}).out, teamInFile);
    EXPECT_EQ(run({u"lists"_s, u"show"_s, u"Kunden"_s}).out, u"+4915130000\t+4915130000\n"_s);
}

} // namespace
