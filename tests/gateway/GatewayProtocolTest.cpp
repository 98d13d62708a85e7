/*
 * Pins down the gateway's wire format from both sides. GatewayRequest::toJson must write its
 * members in a fixed order and include only the optional ones that are set. GatewayAnswer::read
 * must turn a reply body and HTTP status into a result code, a balance and a file list.
 * GatewayEndpoints::fromKonfig must build the message and update URLs from the configured host and
 * ports. The tests are table-driven: each case starts from one baseline request or a fresh
 * KonfigIni, changes a few fields and compares the exact output, and malformed input must end up
 * as code -1.
 */
#include "base/KonfigIni.h"
#include "gateway/GatewayAnswer.h"
#include "gateway/GatewayEndpoints.h"
#include "gateway/GatewayRequest.h"

#include <gtest/gtest.h>

namespace {

// Baseline SMS request that every body case starts from. The mixed-case file names and versions
// test lower-casing, and the quotes and the emoji outside the BMP test JSON escaping.
GatewayRequest smsRequest()
{
    GatewayRequest r;
    r.apikey = QStringLiteral("K-123");
    r.appversion = QStringLiteral("1.0.0.1");
    r.senderId = QStringLiteral("Tavrin");
    r.destination = QStringLiteral("+49171234567");
    r.files = {ProgramFile::installed(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1")),
               ProgramFile::installed(QStringLiteral("Tavrincom.SO"), QStringLiteral("2.3.A.4"))};
    r.message = QStringLiteral("Grüße \"Max\" 😀");
    return r;
}

} // namespace

TEST(GatewayRequest, bodiesKeepTheMemberOrderAndOptionalMembers)
{
    // Each case applies change to a fresh smsRequest() and expects toJson() to match expected byte
    // for byte, so member order matters as much as content.
    struct Case
    {
        const char* what;
        std::function<void(GatewayRequest&)> change;
        const char* expected;
    };
    // In the plain case appid is "1" even though the request never sets it, and confirmemail is
    // written even when empty. File names and versions come out lower-cased, so "2.3.A.4" becomes
    // "2.3.a.4".
    const Case cases[] = {
        {"plain SMS", [](GatewayRequest&) {},
         R"({"apikey":"K-123","appversion":"1.0.0.1","appid":"1","snr":"Tavrin","confirmemail":"",)"
         R"("dnr":"+49171234567","files":[{"version":"1.0.0.1","filename":"tavrinsms"},)"
         R"({"version":"2.3.a.4","filename":"tavrincom.so"}],"msg":"Grüße \"Max\" 😀","msgtype":"text"})"},
        {"scheduled flash with notice and test mode",
         [](GatewayRequest& r) {
             // senddate, deliverynotify and donotsend are written only when set, and the booleans
             // are written as the string "1". senddate goes right after appversion, not at the
             // end.
             r.senddate = QStringLiteral("2024-06-01 08:00:00");
             r.messageType = MessageType::Flash;
             r.deliveryNotify = true;
             r.confirmEmail = QStringLiteral("a@b.de");
             r.doNotSend = true;
             r.files.clear();
         },
         R"({"apikey":"K-123","appversion":"1.0.0.1","senddate":"2024-06-01 08:00:00","appid":"1",)"
         R"("snr":"Tavrin","confirmemail":"a@b.de","dnr":"+49171234567","deliverynotify":"1",)"
         R"("donotsend":"1","files":[],"msg":"Grüße \"Max\" 😀","msgtype":"flash"})"},
        {"no version, no key",
         [](GatewayRequest& r) {
             // An empty apikey is still written as "", while an empty appversion drops its member
             // altogether.
             r.apikey.clear();
             r.appversion.clear();
             r.files.clear();
         },
         R"({"apikey":"","appid":"1","snr":"Tavrin","confirmemail":"","dnr":"+49171234567","files":[],)"
         R"("msg":"Grüße \"Max\" 😀","msgtype":"text"})"},
        {"fax with cover, PDF and a blank PDF name",
         [](GatewayRequest& r) {
             // For a fax, msg is left out and a fax array follows msgtype. A cover sheet writes
             // faxsubject and faxbody, and a PDF part writes faxdata and faxname.
             r.requestType = RequestType::Fax;
             r.messageType = MessageType::Fax;
             r.files.clear();
             // The third part's PDF name is only blanks, so it is written as a cover sheet with
             // its subject and an empty faxbody, and its remaining value does not appear at all.
             r.faxParts = {FaxPart::coverSheet(QStringLiteral("Betreff"), QStringLiteral("Text\nZeile 2")),
                           FaxPart::pdf(QStringLiteral("a.pdf"), QStringLiteral("JVBERi0=")),
                           {QStringLiteral("S"), {}, QStringLiteral(" \t "), QStringLiteral("ignored")}};
         },
         R"({"apikey":"K-123","appversion":"1.0.0.1","appid":"1","snr":"Tavrin","confirmemail":"",)"
         R"("dnr":"+49171234567","files":[],"msgtype":"fax","fax":[{"faxsubject":"Betreff",)"
         R"("faxbody":"Text\nZeile 2"},{"faxdata":"JVBERi0=","faxname":"a.pdf"},)"
         R"({"faxsubject":"S","faxbody":""}]})"},
        {"fax without parts has no fax member",
         [](GatewayRequest& r) {
             // msgtype becomes "fax" from requestType alone, since messageType is left at its
             // default here. With an empty faxParts list the fax member is left out.
             r.requestType = RequestType::Fax;
             r.files.clear();
         },
         R"({"apikey":"K-123","appversion":"1.0.0.1","appid":"1","snr":"Tavrin","confirmemail":"",)"
         R"("dnr":"+49171234567","files":[],"msgtype":"fax"})"},
        {"update query",
         [](GatewayRequest& r) {
             // An update request replaces msg and msgtype with "action":"update". It still sends
             // dnr, even when empty, and the remaining file list.
             r.requestType = RequestType::Update;
             r.destination.clear();
             r.message.clear();
             r.files.removeLast();
         },
         R"({"apikey":"K-123","appversion":"1.0.0.1","appid":"1","snr":"Tavrin","confirmemail":"",)"
         R"("dnr":"","files":[{"version":"1.0.0.1","filename":"tavrinsms"}],"action":"update"})"},
    };
    for (const Case& c : cases) {
        GatewayRequest request = smsRequest();
        c.change(request);
        EXPECT_EQ(request.toJson().toStdString(), std::string(c.expected)) << c.what;
    }
}

TEST(GatewayRequest, brokenSurrogatesStillGiveValidJson)
{
    GatewayRequest request = smsRequest();
    // A lone high surrogate 0xD800 has no UTF-8 form. toJson must still write the msg member and
    // produce a body that decodes to valid UTF-16.
    request.message = QString(QChar(0xD800)) + QStringLiteral("x");
    const QByteArray body = request.toJson();
    EXPECT_TRUE(body.contains("\"msg\":\"")) << body.toStdString();
    EXPECT_TRUE(QString::fromUtf8(body).isValidUtf16());
}

TEST(GatewayAnswer, resultCodesFollowErrorThenSuccessAndErrortext)
{
    // When success is absent, any truthy error (true, a non-zero number, a non-empty string, an
    // object) gives -1, and false, 0, "" or null give 0. Success true gives 0 whatever error says.
    // Success false, including 0, maps the exact errortext to 10, 20 or 30 and any other text to
    // -1.
    struct Case
    {
        const char* answer;
        int code;
    };
    const Case cases[] = {
        {R"({})", 0},
        {R"({"error":true})", -1},
        {R"({"error":false})", 0},
        {R"({"error":1})", -1},
        {R"({"error":0})", 0},
        {R"({"error":"x"})", -1},
        {R"({"error":""})", 0},
        {R"({"error":null})", 0},
        {R"({"error":{}})", -1},
        {R"({"error":true,"success":true})", 0},
        {R"({"success":true,"errortext":"no credit"})", 0},
        {R"({"success":false,"errortext":"invalid apikey / userdata"})", 10},
        {R"({"success":false,"errortext":"no credit"})", 20},
        {R"({"success":false,"errortext":"invalid data"})", 30},
        {R"({"success":false,"errortext":"invalid data / unknown"})", -1},
        {R"({"error":true,"success":false,"errortext":"something else"})", -1},
        {R"({"error":true,"success":false,"errortext":"no credit"})", 20},
        {R"({"success":0,"errortext":"invalid data"})", 30},
    };
    for (const Case& c : cases) {
        const GatewayAnswer answer = GatewayAnswer::read(QByteArray(c.answer));
        EXPECT_EQ(answer.code, c.code) << c.answer;
        // Every one of these bodies is well-formed JSON, so parseError stays empty even where the
        // code is -1.
        EXPECT_TRUE(answer.parseError.isEmpty()) << c.answer;
    }
}

// Only the gateway's word makes a message sent: not an error status of a
// proxy, not a refusal of an unknown reason, and an unreadable balance only
// leaves the balance unknown.
TEST(GatewayAnswer, statusRefusalAndBalanceDecideWhetherItWasSent)
{
    struct Case
    {
        int status;
        const char* answer;
        int code;
        // The balance is checked alongside the code, since an answer that is not counted as sent
        // may still carry one.
        std::optional<double> balance;
    };
    // A non-2xx status gives -1 unless the body says success or names a known errortext, so 404
    // with "no credit" still gives 20 and 502 with error false stays -1 but keeps balance 3. The
    // errortext match is case-sensitive and must be a string. A balance of 1e400 overflows a
    // double and is dropped. Truncated JSON, a doubled exponent or a leading zero make the whole
    // body unreadable.
    const Case cases[] = {
        {500, R"({})", -1, std::nullopt},
        {503, R"({"success":false,"errortext":"server busy"})", -1, std::nullopt},
        {502, R"({"error":false,"balance":3})", -1, 3.0},
        {404, R"({"success":false,"errortext":"no credit"})", 20, std::nullopt},
        {500, R"({"success":true,"balance":4.5})", 0, 4.5},
        {500, R"({"error":true,"success":true})", 0, std::nullopt},
        {301, R"({"success":"yes"})", 0, std::nullopt},
        {204, R"({})", 0, std::nullopt},
        {200, R"({"success":false})", -1, std::nullopt},
        {200, R"({"success":false,"errortext":"something else"})", -1, std::nullopt},
        {200, R"({"success":false,"errortext":"No Credit"})", -1, std::nullopt},
        {200, R"({"success":false,"errortext":20})", -1, std::nullopt},
        {200, R"({"success":true,"balance":1e400})", 0, std::nullopt},
        {200, R"({"success":true,"balance":-1E+400})", 0, std::nullopt},
        {200, R"({"error":1e400})", -1, std::nullopt},
        {200, R"({"success":true,"errortext":"1e400","balance":"2"})", 0, 2.0},
        {200, R"({"success":true,"balance":1e400)", -1, std::nullopt},
        {200, R"({"success":true,"balance":1e400e5})", -1, std::nullopt},
        {200, R"({"success":true,"balance":01e400})", -1, std::nullopt},
    };
    for (const Case& c : cases) {
        // Here the HTTP status is passed as the second argument; the other tests call read without
        // it.
        const GatewayAnswer answer = GatewayAnswer::read(QByteArray(c.answer), c.status);
        EXPECT_EQ(answer.code, c.code) << c.status << ' ' << c.answer;
        EXPECT_EQ(answer.balance, c.balance) << c.status << ' ' << c.answer;
    }
    // A version of 1e999 in a file entry is kept as its literal text rather than converted. The
    // overflowing balance in the same body does not stop the file list from being read.
    const GatewayAnswer offer =
        GatewayAnswer::read(R"({"success":true,"files":[{"filename":"a","version":1e999}],"balance":1e400})");
    ASSERT_EQ(offer.files.size(), 1);
    EXPECT_EQ(offer.files[0].version, QStringLiteral("1e999"));
}

TEST(GatewayAnswer, balanceIsANumberOrNumericText)
{
    struct Case
    {
        const char* answer;
        std::optional<double> balance;
    };
    // The balance accepts a JSON number or a string that parses as a number. null, an array,
    // non-numeric text or a missing member leave it empty, while 0 is a real value.
    const Case cases[] = {
        {R"({"balance":12.5})", 12.5},         {R"({"balance":0})", 0.0},
        {R"({"balance":"7.25"})", 7.25},       {R"({"balance":"viel"})", std::nullopt},
        {R"({"balance":null})", std::nullopt}, {R"({"balance":[1]})", std::nullopt},
        {R"({"success":true})", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GatewayAnswer::read(QByteArray(c.answer)).balance, c.balance) << c.answer;
}

TEST(GatewayAnswer, filesAreReadLeniently)
{
    // Each object entry becomes a record, with its members kept as given (no lower-casing) and
    // missing ones left empty. A numeric filename turns into its text, and the bare 42 is skipped,
    // so four entries give three files.
    const GatewayAnswer answer = GatewayAnswer::read(
        R"({"files":[{"filename":"TAVRINSMS","name":"TavrinSMS.zip","version":"1.0.0.2",)"
        R"("url":"http://h/dl/","hash":"ab12"},42,{"filename":"x"},{"filename":7,"version":1.5}]})");
    ASSERT_EQ(answer.files.size(), 3);
    EXPECT_EQ(answer.files[0].filename, QStringLiteral("TAVRINSMS"));
    EXPECT_EQ(answer.files[0].name, QStringLiteral("TavrinSMS.zip"));
    EXPECT_EQ(answer.files[0].hash, QStringLiteral("ab12"));
    EXPECT_TRUE(answer.files[1].url.isEmpty());
    EXPECT_EQ(answer.files[2].filename, QStringLiteral("7"));

    // A files member that is not an array gives an empty list, not an error.
    for (const char* notAList : {R"({"files":"none"})", R"({"files":{"a":1}})", R"({"files":null})"})
        EXPECT_TRUE(GatewayAnswer::read(QByteArray(notAList)).files.isEmpty()) << notAList;
}

TEST(GatewayAnswer, unreadableAnswersNeverCountAsSent)
{
    // Empty, HTML, truncated, non-UTF-8 and trailing-garbage bodies all fail to parse: each gives
    // code -1, a parse error text and no balance.
    for (const char* text : {"", "<html>Bad Gateway</html>", R"({"error":false)", "\xff\xfe{}", "{\"a\":1}garbage"}) {
        const GatewayAnswer answer = GatewayAnswer::read(QByteArray(text));
        EXPECT_EQ(answer.code, -1) << text;
        EXPECT_FALSE(answer.parseError.isEmpty()) << text;
        EXPECT_FALSE(answer.balance.has_value());
    }
    // Valid JSON that is not an object also gives -1, but without a parse error text.
    for (const char* notAnObject : {"[1,2,3]", R"("text")", "null", "42"}) {
        const GatewayAnswer answer = GatewayAnswer::read(QByteArray(notAnObject));
        EXPECT_EQ(answer.code, -1) << notAnObject;
        EXPECT_TRUE(answer.parseError.isEmpty()) << notAnObject;
    }
    // Deep nesting must neither crash nor overflow the stack.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    // Whether the parser refuses this depth or reads it, the top level is an array, so the code
    // must be -1.
    EXPECT_EQ(GatewayAnswer::read(deep).code, -1);
}

TEST(GatewayEndpoints, hostAndPortsComeFromKonfig)
{
    // A port of 0 means it is not set, so any port written in host serves both schemes.
    struct Case
    {
        const char* host; // nullptr: no `host` key
        int httpPort, httpsPort;
        const char *message, *secureMessage, *update;
    };
    // No host key gives the built-in default host, and host:port applies to both schemes. Separate
    // ports are appended per scheme to a bare host, an IPv6 literal keeps its brackets, and
    // surrounding blanks are trimmed.
    const Case cases[] = {
        {nullptr, 0, 0, "http://api.tavrin.de/api/message/", "https://api.tavrin.de/api/message/",
         "https://api.tavrin.de/api/update/"},
        {"127.0.0.1:8443", 0, 0, "http://127.0.0.1:8443/api/message/", "https://127.0.0.1:8443/api/message/",
         "https://127.0.0.1:8443/api/update/"},
        {"127.0.0.1", 18080, 18443, "http://127.0.0.1:18080/api/message/", "https://127.0.0.1:18443/api/message/",
         "https://127.0.0.1:18443/api/update/"},
        {"[::1]:9000", 0, 0, "http://[::1]:9000/api/message/", "https://[::1]:9000/api/message/",
         "https://[::1]:9000/api/update/"},
        {" gateway.test ", 0, 0, "http://gateway.test/api/message/", "https://gateway.test/api/message/",
         "https://gateway.test/api/update/"},
    };
    for (const Case& c : cases) {
        KonfigIni konfig;
        if (c.host)
            konfig.gatewayHost = QString::fromUtf8(c.host);
        konfig.gatewayHttpPort = c.httpPort;
        konfig.gatewayHttpsPort = c.httpsPort;
        const GatewayEndpoints endpoints = GatewayEndpoints::fromKonfig(konfig);
        EXPECT_TRUE(endpoints.usable()) << c.host;
        EXPECT_EQ(endpoints.messageUrl(Transport::Http).toStdString(), c.message) << c.host;
        EXPECT_EQ(endpoints.messageUrl(Transport::Https).toStdString(), c.secureMessage) << c.host;
        EXPECT_EQ(endpoints.updateUrl().toStdString(), c.update) << c.host;
    }
}

// A mistyped host of a test set-up must not turn into the maker's real host.
TEST(GatewayEndpoints, unusableHostIsAProblemNotTheDefault)
{
    // A path, empty or blank text, a trailing comment, a port above 65535, a scheme, user info, a
    // query and a non-numeric port are each rejected. The problem text must quote the host as
    // given.
    for (const char* host : {"bad host/with/path", "", "   ", "127.0.0.1:8443   ; Kommentar", "127.0.0.1:99999",
                             "http://127.0.0.1:8443", "user@127.0.0.1", "127.0.0.1?x", "127.0.0.1:port"}) {
        KonfigIni konfig;
        konfig.gatewayHost = QString::fromUtf8(host);
        const GatewayEndpoints endpoints = GatewayEndpoints::fromKonfig(konfig);
        EXPECT_FALSE(endpoints.usable()) << host;
        EXPECT_TRUE(endpoints.problem.contains(QString::fromUtf8(host))) << endpoints.problem.toStdString();
        EXPECT_FALSE(endpoints.messageUrl(Transport::Https).contains(u"api.tavrin.de")) << host;
        EXPECT_FALSE(endpoints.updateUrl().contains(u"api.tavrin.de")) << host;
    }
}
