/*
 * Tests GatewayClient against a gateway-sim process of its own per test, or against small
 * in-process servers and a proxy started for the test. Certificates are generated once per suite;
 * each test gets its own temporary folder, where the sim records every request body, which
 * recorded() reads back so tests can compare the exact JSON. client() builds the client lazily
 * from m_options, so a test changes m_options and then calls useEndpoints() or remakeClient()
 * before the next client() call. Every log line the client writes is kept in m_log and checked by
 * text.
 */
#include "gateway/GatewayClient.h"

#include "base/AppPaths.h"
#include "base/KonfigIni.h"
#include "common/TestFiles.h"
#include "gateway/SimProcess.h"
#include "gateway/TestCertificates.h"
#include "gateway/TinyproxyRunner.h"
#include "gateway/TransportTestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A gateway client against a gateway-sim of its own, with its log lines
// collected.
class GatewayClientTest : public ::testing::Test
{
protected:
    // Generated once for all tests of the suite; every sim and client below uses this certificate,
    // key and CA.
    static void SetUpTestSuite()
    {
        s_certDir = std::make_unique<QTemporaryDir>();
        s_certs = TestCertificates::generate(s_certDir->path());
        ASSERT_TRUE(s_certs.ok()) << s_certs.error.toStdString();
    }
    // Deletes the folder with the certificates after the last test.
    static void TearDownTestSuite() { s_certDir.reset(); }

    bool startSim(QStringList arguments = {})
    {
        // Port 0 lets the sim choose its HTTPS port; the chosen ports are read back after start.
        arguments << QStringLiteral("--https-port") << QStringLiteral("0") << QStringLiteral("--cert")
                  << s_certs.certFile << QStringLiteral("--key") << s_certs.keyFile;
        // The sim records into the test's "sim" folder, which is created before the process is
        // started.
        m_sim = std::make_unique<SimProcess>(m_dir.filePath(QStringLiteral("sim")), arguments);
        QDir().mkpath(m_dir.filePath(QStringLiteral("sim")));
        if (!m_sim->start())
            return false;
        GatewayEndpoints endpoints;
        endpoints.host = QStringLiteral("127.0.0.1");
        endpoints.httpPort = m_sim->httpPort();
        endpoints.httpsPort = m_sim->httpsPort();
        // Also drops any existing client, so the next client() uses the sim's ports.
        useEndpoints(endpoints);
        return true;
    }

    // The next call of client() makes a client with these endpoints, the
    // test CA and a download folder in the test's program folder.
    void useEndpoints(const GatewayEndpoints& endpoints)
    {
        // The download folder is only named here, not created; the update test relies on it not
        // existing before the first download.
        m_options.endpoints = endpoints;
        m_options.caFile = s_certs.caFile;
        m_options.downloadDir = m_dir.filePath(QStringLiteral("program/temp"));
        remakeClient();
    }

    // Changes of m_options count from the next call of client() on.
    void remakeClient() { m_client.reset(); }

    GatewayClient& client()
    {
        // The log callback appends to m_log of this fixture, so the client is kept only as long as
        // the fixture.
        if (!m_client)
            m_client = std::make_unique<GatewayClient>(m_options, [this](const QString& line) { m_log << line; });
        return *m_client;
    }

    // The key, sender and version every job of these tests carries.
    static SendJob job()
    {
        SendJob job;
        job.apiKey = QStringLiteral("KEY-1");
        job.sender = QStringLiteral("Tavrin");
        job.appVersion = QStringLiteral("1.0.0.1");
        return job;
    }

    // An offers folder for gateway-sim: version 1.0.0.2 of "tavrinsms" and
    // 1.0.0.0 of "other.so", both as the given package.
    QString writeOffers(const QByteArray& package)
    {
        // Both manifest entries point at the same package file; the second is offered at 1.0.0.0.
        const QString offers = m_dir.filePath(QStringLiteral("offers"));
        EXPECT_TRUE(writeFile(offers + QStringLiteral("/TavrinSMS.zip"), package));
        EXPECT_TRUE(writeFile(offers + QStringLiteral("/offers.json"),
                              R"([{"filename":"tavrinsms","version":"1.0.0.2","file":"TavrinSMS.zip"},)"
                              R"({"filename":"other.so","version":"1.0.0.0","file":"TavrinSMS.zip"}])"));
        return offers;
    }

    QStringList recorded() const
    {
        QStringList lines;
        // The sim gives one line per request it received, turned into QString from UTF-8.
        for (const std::string& line : m_sim->recordedLines())
            lines << QString::fromStdString(line);
        return lines;
    }

    static inline std::unique_ptr<QTemporaryDir> s_certDir;
    static inline TestCertificates s_certs;
    QTemporaryDir m_dir;
    std::unique_ptr<SimProcess> m_sim;
    GatewayOptions m_options;
    std::unique_ptr<GatewayClient> m_client;
    QStringList m_log;
};

} // namespace

TEST_F(GatewayClientTest, smsJobSendsOneExactBodyPerRecipient)
{
    ASSERT_TRUE(startSim());
    SendJob sms = job();
    // The placeholder in braces is sent unchanged; the second recipient has its own text, which
    // replaces the job's text in its body.
    sms.text = QStringLiteral("Hallo {vorname} – Grüße");
    // The installed program is listed in every body, its name lowercased to the "filename" member.
    sms.programFiles = {ProgramFile::installed(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1"))};
    sms.recipients = {{1, QStringLiteral("Max"), QStringLiteral("+4917100001"), QString()},
                      {2, QStringLiteral("Erika"), QStringLiteral("017100002"), QStringLiteral("Eigener Text")}};
    const SendResult result = client().send(sms);

    const QString files = QStringLiteral(R"("files":[{"version":"1.0.0.1","filename":"tavrinsms"}])");
    const QString head = QStringLiteral(R"({"apikey":"KEY-1","appversion":"1.0.0.1","appid":"1","snr":"Tavrin",)"
                                        R"("confirmemail":"",)");
    // Bodies are compared as exact text, so member order, UTF-8 text and one request per recipient
    // all count.
    EXPECT_EQ(recorded(), QStringList({head + QStringLiteral(R"("dnr":"+4917100001",)") + files
                                           + QStringLiteral(R"(,"msg":"Hallo {vorname} – Grüße","msgtype":"text"})"),
                                       head + QStringLiteral(R"("dnr":"017100002",)") + files
                                           + QStringLiteral(R"(,"msg":"Eigener Text","msgtype":"text"})")}));
    ASSERT_EQ(result.recipients.size(), 2);
    EXPECT_EQ(result.recipients[0].code, 0);
    EXPECT_EQ(result.recipients[1].code, 0);
    EXPECT_EQ(result.recipients[1].recipient.name, QStringLiteral("Erika")) << "each result names its recipient";
    ASSERT_TRUE(result.balance.has_value());
    EXPECT_DOUBLE_EQ(*result.balance, 99.82) << "100.00 less two messages at 0.09";
    // One "SendData" line for the job, then one success line per recipient.
    EXPECT_EQ(m_log, QStringList({QStringLiteral("SendData"), QStringLiteral("Datenübertragung erfolgreich"),
                                  QStringLiteral("Datenübertragung erfolgreich")}));
}

TEST_F(GatewayClientTest, flashScheduledAndFaxJobsCarryTheirMembers)
{
    ASSERT_TRUE(startSim());
    SendJob flash = job();
    flash.messageType = MessageType::Flash;
    // sendDate adds "senddate" after "appversion"; deliveryNotice and testMode add
    // "deliverynotify":"1" and "donotsend":"1"; with no program files, "files" is an empty array.
    flash.sendDate = QStringLiteral("2024-06-01 08:00:00");
    flash.deliveryNotice = true;
    flash.confirmEmail = QStringLiteral("chef@firma.de");
    flash.testMode = true;
    flash.text = QStringLiteral("Blitz");
    flash.recipients = {{1, QStringLiteral("A"), QStringLiteral("0171"), QString()}};
    client().send(flash);

    SendJob fax = job();
    fax.request = RequestType::Fax;
    fax.messageType = MessageType::Fax;
    // A cover sheet sends subject and body, a PDF sends data then name; the PDF with a blank name
    // is sent as an empty cover-sheet entry and its data is left out, as the expected body shows.
    fax.faxParts = {FaxPart::coverSheet(QStringLiteral("Angebot"), QStringLiteral("Sehr geehrte Damen und Herren")),
                    FaxPart::pdf(QStringLiteral("angebot.pdf"), QStringLiteral("JVBERi0xLjQ=")),
                    FaxPart::pdf(QStringLiteral("  "), QStringLiteral("dropped"))};
    fax.recipients = {{1, QStringLiteral("B"), QStringLiteral("0301234"), QString()}};
    client().send(fax);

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

    // With no parts the fax body has no "fax" member at all, so the earlier parts are not reused.
    fax.faxParts.clear();
    client().send(fax);
    ASSERT_EQ(recorded().size(), 3);
    EXPECT_EQ(recorded().last(), QStringLiteral(R"({"apikey":"KEY-1","appversion":"1.0.0.1","appid":"1",)"
                                                R"("snr":"Tavrin","confirmemail":"","dnr":"0301234","files":[],)"
                                                R"("msgtype":"fax"})"))
        << "every fax job carries only its own parts";
}

TEST_F(GatewayClientTest, answersGiveOneCodePerRecipient)
{
    // Each option makes the sim treat one number or key in a given way; "0600:500" gives that
    // number an HTTP 500 answer.
    ASSERT_TRUE(startSim({QStringLiteral("--invalid-number"), QStringLiteral("0300"),
                          QStringLiteral("--unknown-number"), QStringLiteral("0400"), QStringLiteral("--garbage"),
                          QStringLiteral("0500"), QStringLiteral("--status"), QStringLiteral("0600:500"),
                          QStringLiteral("--close"), QStringLiteral("0700"), QStringLiteral("--no-credit-key"),
                          QStringLiteral("POOR"), QStringLiteral("--invalid-key"), QStringLiteral("WRONG")}));
    struct Case
    {
        const char* number;
        int code;
    };
    // 0 is success and 30 an invalid number; an unknown number, an unparsable answer, a 500 page
    // and a closed connection all give -1.
    const Case cases[] = {{"0100", 0}, {"0300", 30}, {"0400", -1}, {"0500", -1}, {"0600", -1}, {"0700", -1}};
    SendJob sms = job();
    int id = 0;
    for (const Case& c : cases)
        sms.recipients.append({++id, QString(), QString::fromLatin1(c.number), QString()});
    // The spy must be attached before send(), since the signal is emitted during it.
    QSignalSpy failed(&client(), &GatewayClient::transferFailed);
    const SendResult result = client().send(sms);
    ASSERT_EQ(result.recipients.size(), id);
    for (int i = 0; i < id; ++i)
        EXPECT_EQ(result.recipients[i].code, cases[i].code) << cases[i].number;
    EXPECT_EQ(failed.count(), 1) << "only the closed connection is a transfer failure";
    EXPECT_TRUE(m_log.contains(QStringLiteral("!! Datenübertragung Fehler")));
    // The garbage answer and the 500 page each give a parse error line, so at least two.
    EXPECT_TRUE(m_log.filter(QStringLiteral("!!! Error parse_json:")).size() >= 2) << "garbage and the 500 page";

    // The recipient list is reused; only the first code is checked, 20 for the key without credit
    // and 10 for the invalid key.
    for (const auto& [key, code] : {std::pair {"POOR", 20}, std::pair {"WRONG", 10}}) {
        sms.apiKey = QString::fromLatin1(key);
        EXPECT_EQ(client().send(sms).recipients[0].code, code) << key;
    }
}

TEST_F(GatewayClientTest, jsonErrorPageOfAProxyIsNotSent)
{
    TransportTestServer proxyLike;
    // Answers 500 with a parseable "{}" body for one number and success for any other, as a
    // proxy's error page would.
    proxyLike.http().Post("/api/message/", [](const httplib::Request& request, httplib::Response& response) {
        const bool broken = request.body.find(R"("dnr":"0500")") != std::string::npos;
        response.status = broken ? 500 : 200;
        response.set_content(broken ? "{}" : R"({"success":true})", "application/json");
    });
    ASSERT_TRUE(proxyLike.start());
    GatewayEndpoints endpoints;
    endpoints.host = QStringLiteral("127.0.0.1");
    endpoints.httpPort = proxyLike.port();
    useEndpoints(endpoints);
    SendJob sms = job();
    sms.recipients = {{1, QString(), QStringLiteral("0500"), QString()},
                      {2, QString(), QStringLiteral("0200"), QString()}};
    const SendResult result = client().send(sms);
    ASSERT_EQ(result.recipients.size(), 2);
    // The parseable 500 body still gives -1, and the status is logged once.
    EXPECT_EQ(result.recipients[0].code, -1);
    EXPECT_EQ(result.recipients[1].code, 0);
    EXPECT_EQ(m_log.filter(QStringLiteral("HTTP-Status:[500]")).size(), 1);
    // Closes the kept-alive connection, so the server stops at once.
    remakeClient();
}

TEST_F(GatewayClientTest, unusableHostSendsNothingAnywhere)
{
    // Any request that left the client would reach this "proxy".
    TransportTestServer proxy;
    proxy.http().set_error_handler([](const httplib::Request&, httplib::Response& response) { response.status = 502; });
    ASSERT_TRUE(proxy.start());
    KonfigIni konfig;
    // A port and trailing comment text in the host make the endpoints unusable, as checked below.
    konfig.gatewayHost = QStringLiteral("127.0.0.1:8443   ; lokales Gateway");
    konfig.proxyServer = QStringLiteral("127.0.0.1");
    // The proxy only exists to count connections; its error handler answers 502 to anything that
    // arrives.
    konfig.proxyPort = proxy.port();
    AppPaths paths;
    paths.programDir = m_dir.filePath(QStringLiteral("program"));
    m_options = GatewayOptions::fromKonfig(konfig, paths);
    ASSERT_FALSE(m_options.endpoints.usable());

    SendJob sms = job();
    sms.recipients = {{1, QString(), QStringLiteral("0100"), QString()},
                      {2, QString(), QStringLiteral("0200"), QString()}};
    // Both transports fail every recipient with -1 before any connection is made.
    for (const Transport transport : {Transport::Http, Transport::Https}) {
        sms.transport = transport;
        const SendResult result = client().send(sms);
        ASSERT_EQ(result.recipients.size(), 2);
        for (const RecipientResult& outcome : result.recipients)
            EXPECT_EQ(outcome.code, -1);
    }
    SendJob update = job();
    update.request = RequestType::Update;
    client().send(update);
    // A download through the same client is refused as well.
    EXPECT_FALSE(client().download(QStringLiteral("http://127.0.0.1/download/"), QStringLiteral("a.zip"), QString()));
    // The client is dropped before counting so any connection it held is closed.
    remakeClient();
    EXPECT_EQ(proxy.connectionCount(), 0);
    // Two recipients over two transports plus the update query make five error lines naming the
    // host.
    EXPECT_EQ(m_log.filter(QStringLiteral("Fehler:[Gateway-Host in konfig.ini ungültig: [127.0.0.1:8443")).size(), 5);
}

TEST_F(GatewayClientTest, jobWithoutRecipientsSendsNothing)
{
    ASSERT_TRUE(startSim());
    SendJob sms = job();
    sms.recipients = {{1, QString(), QStringLiteral("0100"), QString()}};
    // The first send yields a balance from the sim's answer.
    const std::optional<double> balance = client().send(sms).balance;
    ASSERT_TRUE(balance.has_value());
    ASSERT_GT(*balance, 0.0);
    sms.recipients.clear();
    const SendResult result = client().send(sms);
    EXPECT_EQ(recorded().size(), 1);
    EXPECT_TRUE(result.recipients.isEmpty());
    // With no recipients no request is sent, yet the result carries the balance from the earlier
    // send.
    EXPECT_EQ(result.balance, balance);
}

TEST_F(GatewayClientTest, everyRecipientFailsWhenTheGatewayIsUnreachable)
{
    GatewayEndpoints nowhere;
    nowhere.host = QStringLiteral("127.0.0.1");
    // A free local port with nothing listening, so every connection is refused.
    nowhere.httpPort = freeLocalPort();
    useEndpoints(nowhere);
    SendJob sms = job();
    for (int i = 1; i <= 3; ++i)
        sms.recipients.append({i, QString(), QStringLiteral("01%1").arg(i), QString()});
    const SendResult result = client().send(sms);
    ASSERT_EQ(result.recipients.size(), 3);
    for (const RecipientResult& outcome : result.recipients) {
        EXPECT_EQ(outcome.code, -1);
        EXPECT_EQ(outcome.failure, TransferFailure::Connection);
    }
    // Each recipient gets its own error line and failure line, three of each.
    EXPECT_EQ(m_log.filter(QStringLiteral("Fehler:[")).size(), 3);
    EXPECT_EQ(m_log.filter(QStringLiteral("!! Datenübertragung Fehler")).size(), 3);
    EXPECT_FALSE(result.balance.has_value()) << "no answer carried one";
}

TEST_F(GatewayClientTest, slowGatewayIsAFailedTransfer)
{
    // "0999:6500" makes the sim answer that number after 6500 ms, longer than the 5000 ms timeouts
    // the client logs.
    ASSERT_TRUE(startSim({QStringLiteral("--slow"), QStringLiteral("0999:6500")}));
    SendJob sms = job();
    sms.recipients = {{1, QString(), QStringLiteral("0999"), QString()},
                      {2, QString(), QStringLiteral("0100"), QString()}};
    const SendResult result = client().send(sms);
    EXPECT_EQ(result.recipients[0].code, -1);
    EXPECT_EQ(result.recipients[0].failure, TransferFailure::Timeout);
    EXPECT_EQ(result.recipients[1].code, 0) << "the next recipient is sent as usual";
    EXPECT_EQ(result.recipients[1].failure, TransferFailure::None);
}

TEST_F(GatewayClientTest, observerFollowsEveryRecipientAndStopsBeforeTheNextRequest)
{
    ASSERT_TRUE(startSim());
    SendJob sms = job();
    for (int i = 1; i <= 4; ++i)
        sms.recipients.append({i, QString(), QStringLiteral("01%1").arg(i), QString()});
    QList<int> done;
    GatewayClient::Observer observer;
    // Called once per finished recipient; n equals the recipient's id here, as the ids run from 1.
    observer.recipientDone = [&](int n, const RecipientResult& result) {
        done << n;
        EXPECT_EQ(result.recipient.id, n);
    };
    // The stop is asked for before each request, so after the second recipient no third request is
    // sent.
    observer.stopRequested = [&] { return done.size() == 2; };
    const SendResult result = client().send(sms, observer);
    EXPECT_EQ(done, (QList<int> {1, 2}));
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.recipients.size(), 2);
    EXPECT_EQ(recorded().size(), 2) << "no request after the stop";

    done.clear();
    // The same client and job send all four once nothing asks to stop.
    observer.stopRequested = [] { return false; };
    const SendResult whole = client().send(sms, observer);
    EXPECT_FALSE(whole.stopped);
    EXPECT_EQ(done, (QList<int> {1, 2, 3, 4}));
}

TEST_F(GatewayClientTest, httpsUsesTheTrustedCaAndLogsSsl)
{
    ASSERT_TRUE(startSim());
    // Set before the first client() call, which builds the client, so level 2 applies.
    m_options.debugLevel = 2;
    SendJob sms = job();
    sms.transport = Transport::Https;
    sms.recipients = {{1, QString(), QStringLiteral("0100"), QString()}};
    EXPECT_EQ(client().send(sms).recipients[0].code, 0);
    // Level 2 logs the SSL line and the timeouts after "SendData", and the response once.
    EXPECT_EQ(m_log.mid(0, 3), QStringList({QStringLiteral("SendData"), QStringLiteral("->SSL"),
                                            QStringLiteral("sende Daten, R-Timeout:5000, C-Timeout:5000")}));
    EXPECT_TRUE(m_log.filter(QStringLiteral("Response:[")).size() == 1);

    // Without the test CA the sim's certificate cannot be verified, so the send fails.
    m_options.caFile.clear();
    remakeClient();
    EXPECT_EQ(client().send(sms).recipients[0].code, -1) << "an unknown CA is not trusted";
}

TEST_F(GatewayClientTest, proxyLinesNameServerAndUserButNeverThePassword)
{
    ASSERT_TRUE(startSim());
    QTemporaryDir proxyDir;
    TinyproxyRunner proxy(proxyDir.path());
    // The proxy asks for this user and password and allows CONNECT only to the sim's HTTPS port.
    ASSERT_TRUE(proxy.start({QStringLiteral("sendora"), QStringLiteral("pw-123"), {m_sim->httpsPort()}}))
        << proxy.error().toStdString();

    m_options.proxy = {QStringLiteral("127.0.0.1"), proxy.port(), QStringLiteral("sendora"), QStringLiteral("pw-123")};
    SendJob sms = job();
    sms.recipients = {{1, QString(), QStringLiteral("0100"), QString()}};
    EXPECT_EQ(client().send(sms).recipients[0].code, 0) << proxy.log().toStdString();
    sms.transport = Transport::Https;
    EXPECT_EQ(client().send(sms).recipients[0].code, 0) << "HTTPS through CONNECT";
    EXPECT_EQ(recorded().size(), 2);

    const QString proxyLine = QStringLiteral("Proxy:[127.0.0.1:%1]").arg(proxy.port());
    // After "SendData" come the proxy address, the user and a line saying a password is set,
    // without the password itself.
    EXPECT_EQ(m_log.mid(1, 4),
              QStringList({proxyLine, QStringLiteral("Proxy-User:[sendora]"), QStringLiteral("Proxy-Password set!"),
                           QStringLiteral("Datenübertragung erfolgreich")}));
    EXPECT_TRUE(m_log.filter(QStringLiteral("pw-123")).isEmpty());

    // A user without a password (as when the prompt was left empty): the
    // password line is left out, and the proxy's refusal does not count as
    // sent.
    m_log.clear();
    // The proxy then refuses the request, so its code is not 0 and the sim records nothing new.
    client().setProxyPassword(QString());
    sms.transport = Transport::Http;
    const SendResult refused = client().send(sms);
    EXPECT_EQ(m_log.mid(0, 3),
              QStringList({QStringLiteral("SendData"), proxyLine, QStringLiteral("Proxy-User:[sendora]")}));
    EXPECT_TRUE(m_log.filter(QStringLiteral("Proxy-Password")).isEmpty());
    EXPECT_NE(refused.recipients[0].code, 0);
    EXPECT_EQ(recorded().size(), 2) << "the refused request never reached the gateway";
}

TEST_F(GatewayClientTest, updateQueryListsOffersAndDownloadsThem)
{
    const QByteArray package = "PK\x03\x04 update package";
    ASSERT_TRUE(startSim({QStringLiteral("--offers"), writeOffers(package)}));

    SendJob query = job();
    query.request = RequestType::Update;
    query.programFiles = {ProgramFile::installed(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1")),
                          ProgramFile::installed(QStringLiteral("other.so"), QStringLiteral("2.0.0.0"))};
    const SendResult result = client().send(query);
    EXPECT_TRUE(m_log.contains(QStringLiteral("update")));
    ASSERT_EQ(recorded().size(), 1);
    // An update query has an empty dnr, ends with "action", and has no "msg" member.
    EXPECT_TRUE(recorded()[0].contains(QStringLiteral(R"("dnr":"")")));
    EXPECT_TRUE(recorded()[0].endsWith(QStringLiteral(R"("action":"update"})")));
    EXPECT_FALSE(recorded()[0].contains(QStringLiteral("\"msg\"")));

    ASSERT_EQ(result.programFiles.size(), 2);
    const ProgramFile& offered = result.programFiles[0];
    EXPECT_EQ(offered.updateName, QStringLiteral("TavrinSMS.zip"));
    EXPECT_EQ(offered.version, QStringLiteral("1.0.0.2"));
    EXPECT_EQ(offered.updateHash,
              QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex()));
    EXPECT_TRUE(result.programFiles[1].updatePath.isEmpty()) << "not newer than 2.0.0.0";
    // updateOffers() keeps only files with an update, named as installed, not as in the package
    // name.
    ASSERT_EQ(result.updateOffers().size(), 1);
    EXPECT_EQ(result.updateOffers()[0].name, QStringLiteral("TavrinSMS"));

    // Download: temp/ is created, an existing file replaced.
    const QString temp = client().options().downloadDir;
    EXPECT_FALSE(QFileInfo::exists(temp));
    // The first download creates temp/; the second replaces the "old" content written in between.
    EXPECT_TRUE(client().download(offered.updatePath, offered.updateName, QString()));
    EXPECT_EQ(readFile(temp + QStringLiteral("/TavrinSMS.zip")), package);
    ASSERT_TRUE(writeFile(temp + QStringLiteral("/TavrinSMS.zip"), "old"));
    EXPECT_TRUE(client().download(offered.updatePath, offered.updateName, QString()));
    EXPECT_EQ(readFile(temp + QStringLiteral("/TavrinSMS.zip")), package);

    // A broken transfer leaves no file under the name.
    m_log.clear();
    // Downloading from a free port with nothing listening still returns true here; the test checks
    // that no file is left under the name and that one error line is logged.
    EXPECT_TRUE(client().download(QStringLiteral("http://127.0.0.1:%1/download/").arg(freeLocalPort()),
                                  offered.updateName, QString()));
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/TavrinSMS.zip")));
    EXPECT_EQ(m_log.filter(QStringLiteral("!!! Error: [")).size(), 1);

    // The gateway names the file; it must stay inside temp/.
    EXPECT_FALSE(client().download(offered.updatePath, QStringLiteral("../TavrinSMS"), QString()));
    EXPECT_FALSE(client().download(offered.updatePath, QStringLiteral("Tavrin\nSMS.zip"), QString()));
    EXPECT_FALSE(client().download(offered.updatePath, offered.updateName, QString(), QStringLiteral("../x.part")));
    EXPECT_EQ(m_log.filter(QStringLiteral("Fehler DoDownload:[")).size(), 3);

    // Asked for by its name, kept under another one until it is checked.
    EXPECT_TRUE(
        client().download(offered.updatePath, offered.updateName, QString(), QStringLiteral("TavrinSMS.zip.part")));
    EXPECT_EQ(readFile(temp + QStringLiteral("/TavrinSMS.zip.part")), package);
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/TavrinSMS.zip")));
}

TEST_F(GatewayClientTest, konfigDebugLevelDecidesWhichDebugLinesAreLogged)
{
    ASSERT_TRUE(startSim({QStringLiteral("--offers"), writeOffers("PK\x03\x04 update package")}));
    AppPaths paths;
    paths.programDir = m_dir.filePath(QStringLiteral("program"));

    struct Case
    {
        int level;
        bool response; // "Response:[...]", above 0
        bool timeouts; // "sende Daten, ...", above 1
        bool offers;   // one line per offered file, above 2
    };
    // Each level adds one kind of line: the response above 0, the timeouts above 1, one line per
    // offered file above 2.
    const Case cases[] = {{0, false, false, false},
                          {1, true, false, false},
                          {2, true, true, false},
                          {3, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        KonfigIni konfig;
        konfig.gatewayHost = QStringLiteral("127.0.0.1");
        konfig.gatewayHttpPort = m_sim->httpPort();
        konfig.gatewayHttpsPort = m_sim->httpsPort();
        konfig.gatewayCaFile = s_certs.caFile;
        konfig.debugLevel = c.level;
        QStringList lines;
        // A fresh client per case, built from the konfig values, so the level comes only from
        // fromKonfig.
        GatewayClient gateway(GatewayOptions::fromKonfig(konfig, paths),
                              [&lines](const QString& line) { lines << line; });

        SendJob query = job();
        query.request = RequestType::Update;
        query.programFiles = {ProgramFile::installed(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1"))};
        const SendResult result = gateway.send(query);
        ASSERT_TRUE(result.programFiles[0].hasUpdate());

        const QStringList responses = lines.filter(QStringLiteral("Response:["));
        ASSERT_EQ(responses.size(), c.response ? 1 : 0) << lines.join(u'\n').toStdString();
        if (c.response) {
            EXPECT_TRUE(responses[0].contains(QStringLiteral("\"files\""))) << "the answer text itself";
        }
        EXPECT_EQ(lines.contains(QStringLiteral("sende Daten, R-Timeout:5000, C-Timeout:5000")), c.timeouts);
        // An offer line lists filename, package name, version and download URL in brackets.
        EXPECT_EQ(lines.contains(
                      QStringLiteral("[tavrinsms][TavrinSMS.zip][1.0.0.2][%1]").arg(result.programFiles[0].updatePath)),
                  c.offers)
            << lines.join(u'\n').toStdString();
        if (c.level == 0) {
            // At level 0 only the three plain lines are logged, nothing else.
            EXPECT_EQ(lines, QStringList({QStringLiteral("SendData"), QStringLiteral("update"),
                                          QStringLiteral("Datenübertragung erfolgreich")}));
        }
    }
}
