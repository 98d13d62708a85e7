/*
 * Checks the simulator's /api/message/ endpoint over HTTP and HTTPS: balance kept by price,
 * refusals by key and number, the donotsend flag, bodies that are no request, an oversized body,
 * faults per destination number, a slow number, and the record of received bodies. Each test
 * starts its own simulator through the fixture with options for balance, price and the special
 * keys and numbers. It then posts bodies built by messageBody and compares the exact JSON text of
 * each answer.
 */
#include "GatewaySimFixture.h"

#include <QElapsedTimer>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// A message request as the client writes it: compact, members in order.
std::string messageBody(const std::string& apikey, const std::string& dnr, const std::string& extra = std::string())
{
    // extra is inserted right after the dnr member and must bring its own leading comma.
    return R"({"apikey":")" + apikey + R"(","appid":"1","snr":"Sendora","confirmemail":"","dnr":")" + dnr + '"' + extra
           + R"(,"files":[],"msg":"Hallo","msgtype":"text"})";
}

// Start balance 5.00 and price 0.09, so one sent message leaves 4.91; the remaining pairs name a
// refused key, a key without credit and two refused numbers.
const QStringList AccountOptions = {QStringLiteral("--balance"),        QStringLiteral("5.00"),
                                    QStringLiteral("--price"),          QStringLiteral("0.09"),
                                    QStringLiteral("--invalid-key"),    QStringLiteral("bad-key"),
                                    QStringLiteral("--no-credit-key"),  QStringLiteral("poor-key"),
                                    QStringLiteral("--invalid-number"), QStringLiteral("0000"),
                                    QStringLiteral("--unknown-number"), QStringLiteral("0999")};

} // namespace

class GatewaySimMessageTest : public GatewaySimFixture
{
};

TEST_F(GatewaySimMessageTest, send_lowersBalanceByPriceUntilNoCredit_sharedByHttpAndHttps)
{
    // Balance 1 at price 0.30 goes 0.70, 0.40, 0.10; then 0.10 is below the price and the fourth
    // send is refused without a charge.
    ASSERT_TRUE(startSim(
        {QStringLiteral("--balance"), QStringLiteral("1"), QStringLiteral("--price"), QStringLiteral("0.30")}));
    const std::vector<std::string> expected = {
        R"({"success":true,"balance":0.70})",
        R"({"success":true,"balance":0.40})",
        R"({"success":true,"balance":0.10})",
        R"({"success":false,"errortext":"no credit","balance":0.10})",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const httplib::Result result =
            post("/api/message/", messageBody("key", "01701234567"), i % 2 ? Scheme::Https : Scheme::Http);
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(result->body, expected[i]);
    }
}

TEST_F(GatewaySimMessageTest, refusals_carryTheirErrorTextAndLeaveTheBalance)
{
    ASSERT_TRUE(startSim(AccountOptions));
    struct Case
    {
        const char* name;
        const char* apikey;
        const char* dnr;
        const char* errortext;
    };
    // The fifth case shows the key is refused before the number is looked at.
    const Case cases[] = {
        {"invalid key", "bad-key", "0171", "invalid apikey / userdata"},
        {"key without credit", "poor-key", "0171", "no credit"},
        {"invalid number", "key", "0000", "invalid data"},
        {"unknown number", "key", "0999", "invalid data / unknown"},
        {"key refused before number", "bad-key", "0000", "invalid apikey / userdata"},
        {"test message is still checked", "poor-key", "0171", "no credit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const httplib::Result result = post("/api/message/", messageBody(c.apikey, c.dnr));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body,
                  std::string(R"({"success":false,"errortext":")") + c.errortext + R"(","balance":5.00})");
    }
    // Only this send is charged, 5.00 - 0.09 = 4.91, which proves none of the refusals took
    // anything.
    const httplib::Result sent = post("/api/message/", messageBody("key", "0171"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->body, R"({"success":true,"balance":4.91})");
}

TEST_F(GatewaySimMessageTest, doNotSend_succeedsWithoutCharging)
{
    // Balance 0.10 at price 0.09: the one real send leaves 0.01, after which a real send fails for
    // lack of credit while test messages still succeed.
    ASSERT_TRUE(startSim(
        {QStringLiteral("--balance"), QStringLiteral("0.10"), QStringLiteral("--price"), QStringLiteral("0.09")}));
    const std::string testMessage = messageBody("key", "0171", R"(,"donotsend":"1")");
    const struct
    {
        std::string body;
        const char* answer;
    } steps[] = {
        {testMessage, R"({"success":true,"balance":0.10})"},
        {testMessage, R"({"success":true,"balance":0.10})"},
        {messageBody("key", "0171", R"(,"donotsend":"0")"), R"({"success":true,"balance":0.01})"},
        {testMessage, R"({"success":true,"balance":0.01})"},
        {messageBody("key", "0171"), R"({"success":false,"errortext":"no credit","balance":0.01})"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.body);
        const httplib::Result result = post("/api/message/", step.body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->body, step.answer);
    }
}

TEST_F(GatewaySimMessageTest, bodiesThatAreNoRequest_answerInvalidDataAndChargeNothing)
{
    ASSERT_TRUE(startSim(AccountOptions));
    // Unlike the other refusals, this answer carries an extra error member and no balance.
    const std::string invalidData = R"({"error":true,"success":false,"errortext":"invalid data / unknown"})";
    const struct
    {
        const char* name;
        std::string body;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "Hallo Welt"},
        {"truncated", R"({"apikey":"key","dnr":"0171")"},
        {"array", R"([{"apikey":"key","dnr":"0171"}])"},
        {"string", R"("text")"},
        {"invalid UTF-8", "{\"apikey\":\"key\",\"dnr\":\"0171\",\"msg\":\"\xff\xfe\"}"},
        {"dnr a number", R"({"apikey":"key","dnr":171})"},
        {"apikey null", R"({"apikey":null,"dnr":"0171"})"},
        {"files not an array", R"({"apikey":"key","dnr":"0171","files":"tavrinsms"})"},
        {"file not an object", R"({"apikey":"key","dnr":"0171","files":["tavrinsms"]})"},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each body is tried on both schemes, so 22 refused posts come before the one charged
        // send.
        for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
            const httplib::Result result = post("/api/message/", c.body, scheme);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200);
            EXPECT_EQ(result->body, invalidData);
        }
    }
    const httplib::Result sent = post("/api/message/", messageBody("key", "0171"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->body, R"({"success":true,"balance":4.91})");
}

TEST_F(GatewaySimMessageTest, oversizedBody_isRefusedAndTheServerGoesOn)
{
    ASSERT_TRUE(startSim({}));
    // A 65 MiB pad makes the body far larger than any real request.
    const std::string huge = messageBody("key", "0171", R"(,"pad":")" + std::string(65 * 1024 * 1024, 'x') + '"');
    const httplib::Result refused = post("/api/message/", huge);
    // The server may hang up before the client has sent everything.
    if (refused) {
        EXPECT_EQ(refused->status, 413);
    }

    const httplib::Result sent = post("/api/message/", messageBody("key", "0171"));
    ASSERT_TRUE(sent);
    // No --balance is given here, and one charged send leaves 99.91 of the default balance.
    EXPECT_EQ(sent->body, R"({"success":true,"balance":99.91})");
    // The refused body is not recorded, only the request that follows it.
    EXPECT_EQ(m_sim->recordedLines(), std::vector<std::string> {messageBody("key", "0171")});
}

TEST_F(GatewaySimMessageTest, faults_followTheDestinationNumber)
{
    // --status takes number:code; --garbage and --close name numbers whose answers are broken JSON
    // and a dropped connection.
    ASSERT_TRUE(startSim({QStringLiteral("--garbage"), QStringLiteral("0666"), QStringLiteral("--status"),
                          QStringLiteral("0500:503"), QStringLiteral("--close"), QStringLiteral("0999"),
                          QStringLiteral("--status"), QStringLiteral("0404:404")}));
    for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
        SCOPED_TRACE(scheme == Scheme::Http ? "http" : "https");

        const httplib::Result garbage = post("/api/message/", messageBody("key", "0666"), scheme);
        ASSERT_TRUE(garbage);
        EXPECT_EQ(garbage->status, 200);
        EXPECT_FALSE(garbage->body.empty());
        EXPECT_FALSE(nlohmann::json::accept(garbage->body)) << garbage->body;

        // Each status fault sends its code with a body that is not JSON.
        for (const auto& [dnr, status] : {std::pair {"0500", 503}, std::pair {"0404", 404}}) {
            const httplib::Result answer = post("/api/message/", messageBody("key", dnr), scheme);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, status);
            EXPECT_FALSE(answer->body.empty());
            EXPECT_FALSE(nlohmann::json::accept(answer->body)) << answer->body;
        }

        const httplib::Result closed = post("/api/message/", messageBody("key", "0999"), scheme);
        EXPECT_FALSE(closed);
        EXPECT_NE(closed.error(), httplib::Error::Success);

        // Faults charge nothing, and the server answers the next request.
        const httplib::Result sent = post("/api/message/", messageBody("key", "0171"), scheme);
        ASSERT_TRUE(sent);
        // The HTTP pass charges once (99.91) and the HTTPS pass once more (99.82), so the balance
        // carries across schemes and no fault charged anything.
        EXPECT_EQ(sent->body, scheme == Scheme::Http ? R"({"success":true,"balance":99.91})"
                                                     : R"({"success":true,"balance":99.82})");
    }
}

TEST_F(GatewaySimMessageTest, slowNumber_isAnsweredAfterTheDelay)
{
    // --slow takes number:milliseconds, and the number may contain a plus sign and a space.
    ASSERT_TRUE(startSim({QStringLiteral("--slow"), QStringLiteral("+49 171:400")}));
    QElapsedTimer timer;
    timer.start();
    const httplib::Result result = post("/api/message/", messageBody("key", "+49 171"));
    const qint64 elapsed = timer.elapsed();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, R"({"success":true,"balance":99.91})");
    // Timed on the client, so the elapsed time is at least the configured 400 ms delay.
    EXPECT_GE(elapsed, 400);
}

TEST_F(GatewaySimMessageTest, recordFile_holdsEveryBodyOnItsOwnLine)
{
    // Closing on 0999 shows that a request whose connection is dropped is still recorded.
    ASSERT_TRUE(startSim({QStringLiteral("--close"), QStringLiteral("0999")}));
    const struct
    {
        const char* path;
        Scheme scheme;
        std::string body;
        std::string recorded;
    } requests[] = {
        {"/api/message/", Scheme::Http, messageBody("key", "0171", R"(,"senddate":"2024-03-07 12:00:00")"), {}},
        {"/api/message/",
         Scheme::Https,
         R"({"apikey":"k","dnr":"0171","msg":"Grüße aus Köln – ✓ 😀 \"zitiert\" \\ \u00e4"})",
         {}},
        {"/api/message/", Scheme::Http, "kein JSON \xff", {}},
        {"/api/message/", Scheme::Http, messageBody("key", "0999"), {}},
        {"/api/update/",
         Scheme::Https,
         R"({"apikey":"","appid":"1","snr":"","confirmemail":"","dnr":"","files":[{"version":"1.0.0.1","filename":"tavrinsms"}],"action":"update"})",
         {}},
        {"/api/update/", Scheme::Http, "{\r\n\"dnr\":\"\",\n\"action\":\"update\"}",
         "{  \"dnr\":\"\", \"action\":\"update\"}"},
    };
    std::vector<std::string> expected;
    for (const auto& request : requests) {
        // The result is ignored: the closed request has none, and only the record is checked.
        post(request.path, request.body, request.scheme);
        // Where recorded is given, the stored line differs from the body: CR and LF each become a
        // space, so "{\r\n" turns into "{" followed by two spaces and every body stays on one
        // line.
        expected.push_back(request.recorded.empty() ? request.body : request.recorded);
        // Read while the simulator runs: every line is there at once.
        EXPECT_EQ(m_sim->recordedLines(), expected);
    }
}
