/*
 * Tests the TVersenden gateway client against a gateway-sim process of its own, run through
 * SimProcess, by comparing the JSON bodies the sim writes to requests.jsonl, the per-recipient
 * return codes, the balance and the client's log lines. Certificates are generated once per suite;
 * each test gets its own temporary directory holding the sim's data and the client's download
 * folder. startSim() has to come first in tests that use recorded(), since it creates m_sim and
 * then builds the client on the ports the sim reports. Tests that need no sim call makeClient()
 * directly.
 */
#include "gateway/SimProcess.h"
#include "gateway/TestCertificates.h"
#include "gateway/TinyproxyRunner.h"
#include "gateway/TVersenden.h"
#include "gateway/TransportTestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An unreadable or missing file yields an empty array, so comparing it with the expected package
// fails as a plain mismatch.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A gateway client against a gateway-sim of its own, with its log lines
// collected.
class TVersendenTest : public ::testing::Test
{
protected:
    // The certificate, key and CA paths in s_certs point inside s_certDir, so that directory must
    // outlive every test; TearDownTestSuite deletes it once all tests are done.
    static void SetUpTestSuite()
    {
        s_certDir = std::make_unique<QTemporaryDir>();
        s_certs = TestCertificates::generate(s_certDir->path());
        ASSERT_TRUE(s_certs.ok()) << s_certs.error.toStdString();
    }
    static void TearDownTestSuite() { s_certDir.reset(); }

    // The HTTPS port is requested as 0, and the real ports come from the listening line that
    // SimProcess::start() parses. A false result means the sim ended or printed something other
    // than that line.
    bool startSim(QStringList arguments = {})
    {
        arguments << QStringLiteral("--https-port") << QStringLiteral("0") << QStringLiteral("--cert")
                  << s_certs.certFile << QStringLiteral("--key") << s_certs.keyFile;
        m_sim = std::make_unique<SimProcess>(m_dir.filePath(QStringLiteral("sim")), arguments);
        // The SimProcess constructor only stores the path, so the data directory must exist before
        // start() launches the sim.
        QDir().mkpath(m_dir.filePath(QStringLiteral("sim")));
        if (!m_sim->start())
            return false;
        GatewayEndpoints endpoints;
        endpoints.host = QStringLiteral("127.0.0.1");
        endpoints.httpPort = m_sim->httpPort();
        endpoints.httpsPort = m_sim->httpsPort();
        makeClient(endpoints);
        return true;
    }

    // The download folder program/temp is set but not created; the update test relies on it being
    // absent until DoDownload runs. The Logging connection uses the client as its context, so it
    // is dropped along with a replaced client.
    void makeClient(const GatewayEndpoints& endpoints)
    {
        m_client = std::make_unique<TVersenden>(endpoints);
        m_client->setCaFile(s_certs.caFile);
        m_client->setDownloadDir(m_dir.filePath(QStringLiteral("program/temp")));
        QObject::connect(m_client.get(), &TVersenden::Logging, m_client.get(),
                         [this](const QString& line) { m_log << line; });
        m_client->APIKey = QStringLiteral("KEY-1");
        m_client->SenderID = QStringLiteral("Tavrin");
        m_client->ApplicationVersion = QStringLiteral("1.0.0.1");
    }

    TVersenden& client() { return *m_client; }
    // Requires m_sim, so tests that skip startSim() must not call this.
    QStringList recorded() const
    {
        QStringList lines;
        for (const std::string& line : m_sim->recordedLines())
            lines << QString::fromStdString(line);
        return lines;
    }

    static inline std::unique_ptr<QTemporaryDir> s_certDir;
    static inline TestCertificates s_certs;
    QTemporaryDir m_dir;
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<TVersenden> m_client;
    QStringList m_log;
};

} // namespace

// Each recipient gets a request of its own, carrying only its own number in dnr. For the second
// recipient, its own text replaces MessageText, while {vorname} is sent unchanged. The file name
// added as "TavrinSMS" is recorded as "tavrinsms".
TEST_F(TVersendenTest, smsJobSendsOneExactBodyPerRecipient)
{
    ASSERT_TRUE(startSim());
    client().MessageText = QStringLiteral("Hallo {vorname} – Grüße");
    client().AddFile(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1"), QString());
    client().AddRec(1, QStringLiteral("Max"), QStringLiteral("+4917100001"));
    client().AddRec(2, QStringLiteral("Erika"), QStringLiteral("017100002"), QStringLiteral("Eigener Text"));
    client().SendData();

    // Both bodies share this prefix, and the key order must match exactly because whole lines are
    // compared.
    const QString files = QStringLiteral(R"("files":[{"version":"1.0.0.1","filename":"tavrinsms"}])");
    const QString head = QStringLiteral(R"({"apikey":"KEY-1","appversion":"1.0.0.1","appid":"1","snr":"Tavrin",)"
                                        R"("confirmemail":"",)");
    EXPECT_EQ(recorded(),
              QStringList({head + QStringLiteral(R"("dnr":"+4917100001",)") + files
                               + QStringLiteral(R"(,"msg":"Hallo {vorname} – Grüße","msgtype":"text"})"),
                           head + QStringLiteral(R"("dnr":"017100002",)") + files
                               + QStringLiteral(R"(,"msg":"Eigener Text","msgtype":"text"})")}));
    ASSERT_EQ(client().GetList().size(), 2);
    EXPECT_EQ(client().GetList()[0].returnCode, 0);
    EXPECT_EQ(client().GetList()[1].returnCode, 0);
    // The balance comes from the sim's answers: 100.00 − 2 × 0.09 = 99.82.
    EXPECT_DOUBLE_EQ(client().Balance(), 99.82) << "100.00 less two messages at 0.09";
    EXPECT_EQ(m_log, QStringList({QStringLiteral("SendData"), QStringLiteral("Datenübertragung erfolgreich"),
                                  QStringLiteral("Datenübertragung erfolgreich")}));
}

// Two jobs run on one client. Whatever is cleared between them must vanish from the second body:
// senddate is absent and confirmemail is empty. With no AddFile call, both bodies carry files:[].
TEST_F(TVersendenTest, flashScheduledAndFaxJobsCarryTheirMembers)
{
    ASSERT_TRUE(startSim());
    client().MessageType = msgtypeFlash;
    client().SendDate = QStringLiteral("2024-06-01 08:00:00");
    client().DeliveryNotification = true;
    client().ConfirmEmail = QStringLiteral("chef@firma.de");
    client().TestMessage = true;
    client().MessageText = QStringLiteral("Blitz");
    client().AddRec(1, QStringLiteral("A"), QStringLiteral("0171"));
    client().SendData();

    client().RequestType = request_fax;
    client().MessageType = msgtypeFAX;
    client().SendDate.clear();
    client().DeliveryNotification = false;
    client().ConfirmEmail.clear();
    client().TestMessage = false;
    client().AddPDFDeckblatt(QStringLiteral("Angebot"), QStringLiteral("Sehr geehrte Damen und Herren"));
    client().AddPDFFile(QStringLiteral("angebot.pdf"), QStringLiteral("JVBERi0xLjQ="));
    // A file name made only of spaces is dropped; the expected fax array holds just one faxdata
    // entry.
    client().AddPDFFile(QStringLiteral("  "), QStringLiteral("dropped"));
    client().ClearRec();
    client().AddRec(1, QStringLiteral("B"), QStringLiteral("0301234"));
    client().SendData();
    EXPECT_TRUE(client().faxParts().isEmpty()) << "every fax job carries only its own parts";

    // In the first body, DeliveryNotification shows up as deliverynotify "1" and TestMessage as
    // donotsend "1". The fax body has no msg key, and its fax array ends with an entry whose
    // subject and body are both empty.
    EXPECT_EQ(recorded(),
              QStringList(
                  {QStringLiteral(R"({"apikey":"KEY-1","appversion":"1.0.0.1","senddate":"2024-06-01 08:00:00",)"
                                  R"("appid":"1","snr":"Tavrin","confirmemail":"chef@firma.de","dnr":"0171",)"
                                  R"("deliverynotify":"1","donotsend":"1","files":[],"msg":"Blitz",)"
                                  R"("msgtype":"flash"})"),
                   QStringLiteral(R"({"apikey":"KEY-1","appversion":"1.0.0.1","appid":"1","snr":"Tavrin",)"
                                  R"("confirmemail":"","dnr":"0301234","files":[],"msgtype":"fax","fax":[)"
                                  R"({"faxsubject":"Angebot","faxbody":"Sehr geehrte Damen und Herren"},)"
                                  R"({"faxdata":"JVBERi0xLjQ=","faxname":"angebot.pdf"},)"
                                  R"({"faxsubject":"","faxbody":""}]})")}));
}

// Each sim option ties a number or an API key to a kind of misbehaviour; --status 0600:500 answers
// 0600 with status 500.
TEST_F(TVersendenTest, answersGiveOneCodePerRecipient)
{
    ASSERT_TRUE(startSim({QStringLiteral("--invalid-number"), QStringLiteral("0300"),
                          QStringLiteral("--unknown-number"), QStringLiteral("0400"),
                          QStringLiteral("--garbage"), QStringLiteral("0500"),
                          QStringLiteral("--status"), QStringLiteral("0600:500"),
                          QStringLiteral("--close"), QStringLiteral("0700"),
                          QStringLiteral("--no-credit-key"), QStringLiteral("POOR"),
                          QStringLiteral("--invalid-key"), QStringLiteral("WRONG")}));
    struct Case
    {
        const char* number;
        int code;
    };
    // Only 0300 has a gateway code (30); the unknown number, the garbage answer, the 500 page and
    // the closed connection all end as -1.
    const Case cases[] = {{"0100", 0}, {"0300", 30}, {"0400", -1}, {"0500", -1}, {"0600", -1}, {"0700", -1}};
    // The ids start at 1 through ++id; after the loop, id equals the count of recipients (6) and
    // serves as the check loop's bound.
    int id = 0;
    for (const Case& c : cases)
        client().AddRec(++id, QString(), QString::fromLatin1(c.number));
    QSignalSpy failed(&client(), &TVersenden::transferFailed);
    client().SendData();
    for (int i = 0; i < id; ++i)
        EXPECT_EQ(client().GetList()[i].returnCode, cases[i].code) << cases[i].number;
    // The garbage answer and the 500 page are parse errors, not transfer failures.
    EXPECT_EQ(failed.count(), 1) << "only the closed connection is a transfer failure";
    EXPECT_TRUE(m_log.contains(QStringLiteral("!! Datenübertragung Fehler")));
    EXPECT_TRUE(m_log.filter(QStringLiteral("!!! Error parse_json:")).size() >= 2) << "garbage and the 500 page";

    // The recipient list is kept between sends, so index 0 is still 0100; a key without credit
    // gives 20 and an invalid key gives 10.
    for (const auto& [key, code] : {std::pair{"POOR", 20}, std::pair{"WRONG", 10}}) {
        client().APIKey = QString::fromLatin1(key);
        client().SendData();
        EXPECT_EQ(client().GetList()[0].returnCode, code) << key;
    }
}

// A send to one recipient gives a positive balance. After ClearRec(), a second send must add no
// line to requests.jsonl and leave the balance as it was.
TEST_F(TVersendenTest, jobWithoutRecipientsSendsNothing)
{
    ASSERT_TRUE(startSim());
    client().AddRec(1, QString(), QStringLiteral("0100"));
    client().SendData();
    const double balance = client().Balance();
    ASSERT_GT(balance, 0.0);
    client().ClearRec();
    client().SendData();
    EXPECT_EQ(recorded().size(), 1);
    EXPECT_DOUBLE_EQ(client().Balance(), balance);
}

// No sim is started here, so recorded() must not be called. The client is pointed at a port from
// freeLocalPort(), where the test expects every connection to fail.
TEST_F(TVersendenTest, everyRecipientFailsWhenTheGatewayIsUnreachable)
{
    GatewayEndpoints nowhere;
    nowhere.host = QStringLiteral("127.0.0.1");
    nowhere.httpPort = freeLocalPort();
    makeClient(nowhere);
    for (int i = 1; i <= 3; ++i)
        client().AddRec(i, QString(), QStringLiteral("01%1").arg(i));
    client().SendData();
    for (const myRec& recipient : client().GetList())
        EXPECT_EQ(recipient.returnCode, -1);
    // Each of the three recipients logs its own error pair, so both counts equal the recipient
    // count.
    EXPECT_EQ(m_log.filter(QStringLiteral("Fehler:[")).size(), 3);
    EXPECT_EQ(m_log.filter(QStringLiteral("!! Datenübertragung Fehler")).size(), 3);
    // No answer ever arrives, so the balance keeps its starting value of 0.0.
    EXPECT_DOUBLE_EQ(client().Balance(), 0.0);
}

// The 6500 ms delay for 0999 is longer than the 5000 ms read timeout the client logs in the HTTPS
// test, so that recipient times out.
TEST_F(TVersendenTest, slowGatewayIsAFailedTransfer)
{
    ASSERT_TRUE(startSim({QStringLiteral("--slow"), QStringLiteral("0999:6500")}));
    client().AddRec(1, QString(), QStringLiteral("0999"));
    client().AddRec(2, QString(), QStringLiteral("0100"));
    client().SendData();
    EXPECT_EQ(client().GetList()[0].returnCode, -1);
    EXPECT_EQ(client().GetList()[1].returnCode, 0) << "the next recipient is sent as usual";
}

// DebugLevel 2 adds the "->SSL" and timeout lines after "SendData", plus one Response line for the
// single recipient.
TEST_F(TVersendenTest, httpsUsesTheTrustedCaAndLogsSsl)
{
    ASSERT_TRUE(startSim());
    client().SendSafety = sendHTTPS;
    client().DebugLevel = 2;
    client().AddRec(1, QString(), QStringLiteral("0100"));
    client().SendData();
    EXPECT_EQ(client().GetList()[0].returnCode, 0);
    EXPECT_EQ(m_log.mid(0, 3), QStringList({QStringLiteral("SendData"), QStringLiteral("->SSL"),
                                            QStringLiteral("sende Daten, R-Timeout:5000, C-Timeout:5000")}));
    EXPECT_TRUE(m_log.filter(QStringLiteral("Response:[")).size() == 1);

    // Without the CA file, the certificate issued by the generated test CA is refused, so the same
    // recipient now fails.
    client().setCaFile(QString());
    client().SendData();
    EXPECT_EQ(client().GetList()[0].returnCode, -1) << "an unknown CA is not trusted";
}

// The proxy requires user sendora with password pw-123.
TEST_F(TVersendenTest, proxyLinesNameServerAndUserButNeverThePassword)
{
    ASSERT_TRUE(startSim());
    QTemporaryDir proxyDir;
    TinyproxyRunner proxy(proxyDir.path());
    // The sim's HTTPS port is passed to the proxy so that the HTTPS send can go through CONNECT.
    ASSERT_TRUE(proxy.start({QStringLiteral("sendora"), QStringLiteral("pw-123"), {m_sim->httpsPort()}}))
        << proxy.error().toStdString();

    client().proxy_server = QStringLiteral("127.0.0.1");
    client().proxy_port = proxy.port();
    client().proxy_username = QStringLiteral("sendora");
    client().proxy_password = QStringLiteral("pw-123");
    client().AddRec(1, QString(), QStringLiteral("0100"));
    client().SendData();
    EXPECT_EQ(client().GetList()[0].returnCode, 0) << proxy.log().toStdString();
    client().SendSafety = sendHTTPS;
    client().SendData();
    EXPECT_EQ(client().GetList()[0].returnCode, 0) << "HTTPS through CONNECT";
    EXPECT_EQ(recorded().size(), 2);

    const QString proxyLine = QStringLiteral("Proxy:[127.0.0.1:%1]").arg(proxy.port());
    // The proxy lines follow "SendData" at index 0, in the order server, user, password notice,
    // then the result.
    EXPECT_EQ(m_log.mid(1, 4), QStringList({proxyLine, QStringLiteral("Proxy-User:[sendora]"),
                                            QStringLiteral("Proxy-Password set!"),
                                            QStringLiteral("Datenübertragung erfolgreich")}));
    EXPECT_TRUE(m_log.filter(QStringLiteral("pw-123")).isEmpty());

    // A user without a password: the password line is left out, and the
    // proxy's refusal does not count as sent.
    m_log.clear();
    // With a user but no password, the proxy refuses the request. The return code must then be
    // non-zero, and the sim's count stays at 2.
    client().proxy_password.clear();
    client().SendSafety = sendHTTP;
    client().SendData();
    EXPECT_EQ(m_log.mid(0, 3),
              QStringList({QStringLiteral("SendData"), proxyLine, QStringLiteral("Proxy-User:[sendora]")}));
    EXPECT_TRUE(m_log.filter(QStringLiteral("Proxy-Password")).isEmpty());
    EXPECT_NE(client().GetList()[0].returnCode, 0);
    EXPECT_EQ(recorded().size(), 2) << "the refused request never reached the gateway";
}

TEST_F(TVersendenTest, updateQueryListsOffersAndDownloadsThem)
{
    const QString offers = m_dir.filePath(QStringLiteral("offers"));
    QDir().mkpath(offers);
    const QByteArray package = "PK\x03\x04 update package";
    {
        QFile file(offers + QStringLiteral("/TavrinSMS.zip"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(package);
        QFile manifest(offers + QStringLiteral("/offers.json"));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write(R"([{"filename":"tavrinsms","version":"1.0.0.2","file":"TavrinSMS.zip"},)"
                       R"({"filename":"other.so","version":"1.0.0.0","file":"TavrinSMS.zip"}])");
    }
    ASSERT_TRUE(startSim({QStringLiteral("--offers"), offers}));

    client().RequestType = request_update;
    client().AddFile(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1"), QString());
    client().AddFile(QStringLiteral("other.so"), QStringLiteral("2.0.0.0"), QString());
    client().SendData();
    EXPECT_TRUE(m_log.contains(QStringLiteral("update")));
    ASSERT_EQ(recorded().size(), 1);
    // An update query sends an empty dnr and action "update" and leaves out msg.
    EXPECT_TRUE(recorded()[0].contains(QStringLiteral(R"("dnr":"")")));
    EXPECT_TRUE(recorded()[0].endsWith(QStringLiteral(R"("action":"update"})")));
    EXPECT_FALSE(recorded()[0].contains(QStringLiteral("\"msg\"")));

    const myFiles& offered = client().GetUpdateFileList()[0];
    EXPECT_EQ(offered.updatename, QStringLiteral("TavrinSMS.zip"));
    EXPECT_EQ(offered.version, QStringLiteral("1.0.0.2"));
    // The offer's hash is the hex SHA-256 of the package bytes written above.
    EXPECT_EQ(offered.updatehash,
              QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex()));
    EXPECT_TRUE(client().GetUpdateFileList()[1].updatepath.isEmpty()) << "not newer than 2.0.0.0";

    // Download: temp/ is created, an existing file replaced.
    const QString temp = client().downloadDir();
    // DoDownload has to create the download folder itself, and a second download overwrites the
    // stale file.
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(client().DoDownload(offered.updatepath, offered.updatename, QString()));
    EXPECT_EQ(readAll(temp + QStringLiteral("/TavrinSMS.zip")), package);
    QFile stale(temp + QStringLiteral("/TavrinSMS.zip"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    EXPECT_TRUE(client().DoDownload(offered.updatepath, offered.updatename, QString()));
    EXPECT_EQ(readAll(temp + QStringLiteral("/TavrinSMS.zip")), package);

    // A broken transfer leaves no file under the name.
    m_log.clear();
    // A download whose connection fails still returns true, but it leaves no file under the name
    // and logs exactly one error.
    EXPECT_TRUE(client().DoDownload(QStringLiteral("http://127.0.0.1:%1/download/").arg(freeLocalPort()),
                                    offered.updatename, QString()));
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/TavrinSMS.zip")));
    EXPECT_EQ(m_log.filter(QStringLiteral("!!! Error: [")).size(), 1);

    // The gateway names the file; it must stay inside temp/.
    EXPECT_FALSE(client().DoDownload(offered.updatepath, QStringLiteral("../TavrinSMS"), QString()));
    // The name "../TavrinSMS" would point outside temp/, so DoDownload returns false and logs its
    // own error line.
    EXPECT_EQ(m_log.filter(QStringLiteral("Fehler DoDownload:[")).size(), 1);
}
