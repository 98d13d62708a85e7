/*
 * Integration tests for HttpTransport against a local httplib test server, whose routes echo,
 * delay, drip, truncate or enlarge their answers. The tests check what post and get report in
 * TransferResult: completed, httpStatus, text and error. post must keep the body and headers,
 * treat any HTTP status as completed, follow no redirect, decode by the declared charset and
 * enforce a response deadline and a size limit. get must stream into the target file and replace
 * it only after a complete transfer. TLS and tinyproxy fixtures cover CA trust, connection reuse
 * and proxy authentication, and helpers fake a silent server, cut delays short at teardown and
 * restore environment variables.
 */
#include "gateway/HttpTransport.h"

#include "common/TestFiles.h"
#include "gateway/TestCertificates.h"
#include "gateway/TinyproxyRunner.h"
#include "gateway/TransportTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Converts a QString for gtest failure messages.
std::string text(const QString& s)
{
    return s.toStdString();
}

// What the server saw of the last request.
struct SeenRequest
{
    // Guards every field below. record runs on the server's threads, so a test that reads several
    // fields takes this lock itself.
    std::mutex mutex;
    int count = 0;
    std::string method, body, contentType, acceptCharset, expect, proxyAuthorization;

    // Counts the request and overwrites every field, so only the last request's values remain. A
    // missing header reads as an empty string.
    void record(const httplib::Request& request)
    {
        const std::lock_guard lock(mutex);
        ++count;
        method = request.method;
        body = request.body;
        contentType = request.get_header_value("Content-Type");
        acceptCharset = request.get_header_value("Accept-Charset");
        expect = request.get_header_value("Expect");
        proxyAuthorization = request.get_header_value("Proxy-Authorization");
    }
    int hits()
    {
        const std::lock_guard lock(mutex);
        return count;
    }
};

// Holds answers back until the delay has passed or the test ends, so that a
// test whose client gave up does not wait for the rest of the delay.
class Gate
{
public:
    // Returns when open() has been called or delay has passed, whichever comes first. The
    // predicate also covers a gate opened before the wait began, and spurious wake-ups.
    void waitAtMost(std::chrono::milliseconds delay)
    {
        std::unique_lock lock(m_mutex);
        m_opened.wait_for(lock, delay, [this] { return m_open; });
    }
    // Sets the flag under the lock, then wakes all waiters outside it; from then on every wait
    // returns at once.
    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// Accepts one connection, reads the request head and hangs up without a word.
class HangUpServer
{
public:
    // Binds to port 0 on loopback so the system picks a free port, then reads it back with
    // getsockname. On any failure the port stays 0 and no thread starts, which a test checks with
    // ASSERT_NE.
    HangUpServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(m_socket, 1) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // The thread serves a single connection. It reads until the blank line that ends the
        // request head, or until the peer stops, then closes without sending a byte.
        m_thread = std::thread([this] {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                const ssize_t received = ::recv(client, buffer, sizeof buffer, 0);
                if (received <= 0)
                    break;
                head.append(buffer, size_t(received));
            }
            ::close(client);
        });
    }
    // Order matters: shutdown comes first so a blocked accept returns, then the thread is joined,
    // and only then is the socket it used closed.
    ~HangUpServer()
    {
        ::shutdown(m_socket, SHUT_RDWR); // wakes accept() when nobody came
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
};

// Sets environment variables for the lifetime of the object.
class EnvironmentGuard
{
public:
    // Saves the previous value, or the fact that the variable was unset, before overwriting it.
    // Setting the same name twice saves two entries.
    void set(const char* name, const QByteArray& value)
    {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        qputenv(name, value);
    }
    // Restores in reverse order, so a name set twice ends up with its value from before the first
    // set.
    ~EnvironmentGuard()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

class HttpTransportTest : public ::testing::Test
{
protected:
    // Registers every route before start(). The routes take their status, delay, size or content
    // type from query parameters.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        auto& http = m_server.http();
        http.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            m_seen.record(request);
            response.set_content(R"({"status":"ok"})", "application/json");
        });
        // Answers with the status given in code. A 302 points to /echo, so a followed redirect
        // would show up as a hit on m_seen.
        http.Post("/status", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.get_param_value("code"));
            if (response.status == 302)
                response.set_header("Location", "/echo");
            response.set_content("answer " + request.get_param_value("code"), "text/plain");
        });
        // Echoes the request body under the Content-Type given in type, so a test controls both
        // the bytes and the declared charset.
        http.Post("/charset", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.body, request.get_param_value("type").c_str());
        });
        // Holds the answer for ms milliseconds, or until TearDown opens the gate.
        http.Post("/slow", [this](const httplib::Request& request, httplib::Response& response) {
            m_gate.waitAtMost(std::chrono::milliseconds(std::stoi(request.get_param_value("ms"))));
            response.set_content("late", "text/plain");
        });
        // One byte every `ms` milliseconds, `bytes` in all: busy, but slow.
        const auto drip = [this](const httplib::Request& request, httplib::Response& response) {
            const int bytes = std::stoi(request.get_param_value("bytes"));
            const auto gap = std::chrono::milliseconds(std::stoi(request.get_param_value("ms")));
            // The provider is called again after each write. The first byte goes out at once and
            // each later byte waits gap, so bytes=40&ms=150 takes about 39 x 150 ms. Returning
            // sink.write's result ends the stream once the client is gone.
            response.set_chunked_content_provider("text/plain", [this, bytes, gap,
                                                                 sent = 0](size_t, httplib::DataSink& sink) mutable {
                if (sent == bytes) {
                    sink.done();
                    return true;
                }
                if (sent++ > 0)
                    m_gate.waitAtMost(gap);
                return sink.write("x", 1);
            });
        };
        // The same handler serves POST for the response-deadline test and GET for the idle-limit
        // download.
        http.Post("/drip", drip);
        http.Get("/drip", drip);
        // Sends exactly bytes characters, to probe kMaxAnswerBytes from both sides.
        http.Post("/big", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.get_param_value("bytes")), 'x'), "text/plain");
        });
        http.Get("/file", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("new content", "application/octet-stream");
        });
        http.Get("/slowfile", [this](const httplib::Request& request, httplib::Response& response) {
            m_gate.waitAtMost(std::chrono::milliseconds(std::stoi(request.get_param_value("ms"))));
            response.set_content("late", "application/octet-stream");
        });
        http.Get("/redirect",
                 [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/file"); });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("nicht da", "text/plain");
        });
        // Announces 1000 bytes, sends ten and hangs up.
        http.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            // The provider returns false after writing ten of the 1000 announced bytes, which ends
            // the connection with a short body.
            response.set_content_provider(1000, "application/octet-stream",
                                          [](size_t, size_t, httplib::DataSink& sink) {
                                              sink.write("0123456789", 10);
                                              return false;
                                          });
        });
        // One byte more than kMaxAnswerBytes: too big for a post answer, but a download must still
        // store it.
        http.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(size_t(HttpTransport::kMaxAnswerBytes) + 1, 'y'),
                                 "application/octet-stream");
        });
        ASSERT_TRUE(m_server.start());
    }

    // Opening the gate releases any handler still waiting in /slow, /slowfile or /drip, so the
    // server can stop without sitting out the delay.
    void TearDown() override { m_gate.open(); }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // A port from freeLocalPort(); the tests use it as an address where nobody answers.
    QString refusedUrl() const { return QStringLiteral("http://127.0.0.1:%1/echo").arg(freeLocalPort()); }

    // Members are destroyed in reverse order: the transport first, then the server, and only after
    // that the gate and the record its handlers use, then the folder.
    QTemporaryDir m_dir;
    SeenRequest m_seen;
    Gate m_gate;
    TransportTestServer m_server;
    HttpTransport m_transport;
};

TEST_F(HttpTransportTest, post_deliversBodyAndHeadersAsGiven)
{
    // The non-ASCII text checks that the body goes out as the given UTF-8 bytes, unchanged.
    const QByteArray body = QStringLiteral(R"({"msg":"Grüße aus Köln"})").toUtf8();
    const TransferResult result = m_transport.post(m_server.url(QStringLiteral("/echo")), body);

    ASSERT_TRUE(result.completed) << text(result.error);
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(result.text, QStringLiteral(R"({"status":"ok"})"));
    EXPECT_TRUE(result.error.isEmpty());
    const std::lock_guard lock(m_seen.mutex);
    EXPECT_EQ(m_seen.method, "POST");
    EXPECT_EQ(m_seen.body, body.toStdString());
    EXPECT_EQ(m_seen.contentType, "application/json");
    EXPECT_EQ(m_seen.acceptCharset, "utf-8");
    EXPECT_EQ(m_seen.expect, "") << "no 100-continue round trip";
}

TEST_F(HttpTransportTest, post_anyHttpStatusCountsAsCompletedWithItsBody)
{
    // 302 is among the codes to show that a redirect status is returned as the answer. Following
    // it would hit /echo.
    for (const int code : {404, 500, 302}) {
        SCOPED_TRACE(code);
        const TransferResult result = m_transport.post(m_server.url(QStringLiteral("/status?code=%1").arg(code)), "{}");
        EXPECT_TRUE(result.completed) << text(result.error);
        EXPECT_EQ(result.httpStatus, code);
        EXPECT_EQ(result.text, QStringLiteral("answer %1").arg(code));
    }
    EXPECT_EQ(m_seen.hits(), 0) << "a POST follows no redirect";

    // The transport reuses its handle: a download that followed a redirect
    // leaves nothing of its options to the next request.
    ASSERT_TRUE(m_transport.get(m_server.url(QStringLiteral("/redirect")), path(QStringLiteral("x"))).completed);
    const TransferResult after = m_transport.post(m_server.url(QStringLiteral("/status?code=302")), "{}");
    EXPECT_EQ(after.httpStatus, 302);
    EXPECT_EQ(after.text, QStringLiteral("answer 302"));
    EXPECT_EQ(m_seen.hits(), 0) << "a POST after a download follows no redirect either";
}

TEST_F(HttpTransportTest, post_decodesTheAnswerByTheCharsetItDeclares)
{
    struct Case
    {
        const char* contentType;
        QByteArray bytes;
        QString expected;
    };
    const QString umlauts = QStringLiteral("Ärger über Öl");
    // Latin-1 bytes decode correctly only if the charset parameter is honoured, whatever the case
    // of its name and with or without quotes. A missing or unknown charset falls back to UTF-8,
    // and "System" is not taken as the local code page.
    const Case cases[] = {
        {"text/plain; charset=ISO-8859-1", umlauts.toLatin1(), umlauts},
        {"text/plain;Charset=\"iso-8859-1\"", umlauts.toLatin1(), umlauts},
        {"application/json; charset=utf-8", umlauts.toUtf8(), umlauts},
        {"application/json", umlauts.toUtf8(), umlauts},              // none: UTF-8
        {"text/plain; charset=x-klingon", umlauts.toUtf8(), umlauts}, // unknown: UTF-8
        {"text/plain; charset=System", umlauts.toUtf8(), umlauts},    // never the locale's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        // The content type is percent-encoded so that its semicolon, quotes and blanks survive as
        // one query value.
        const QString url =
            m_server.url(QStringLiteral("/charset?type=%1")
                             .arg(QString::fromUtf8(QUrl::toPercentEncoding(QString::fromLatin1(c.contentType)))));
        const TransferResult result = m_transport.post(url, c.bytes);
        ASSERT_TRUE(result.completed) << text(result.error);
        EXPECT_EQ(result.text, c.expected);
    }
}

TEST_F(HttpTransportTest, post_failsWithAnErrorText_whenNoAnswerComes)
{
    HangUpServer hangUp;
    ASSERT_NE(hangUp.port(), 0);
    struct Case
    {
        const char* name;
        QString url;
    };
    // Each case fails before any HTTP answer arrives: nobody listens, the peer closes after the
    // request head, the URL cannot be parsed, or the scheme is not HTTP(S). That is why httpStatus
    // stays 0.
    const Case cases[] = {
        {"connection refused", refusedUrl()},
        {"closed without an answer", QStringLiteral("http://127.0.0.1:%1/echo").arg(hangUp.port())},
        {"not an address", QStringLiteral("http://[nonsense/echo")},
        {"protocol other than HTTP(S)", QStringLiteral("ftp://127.0.0.1/echo")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransferResult result = m_transport.post(c.url, "{}");
        EXPECT_FALSE(result.completed);
        EXPECT_EQ(result.httpStatus, 0);
        EXPECT_FALSE(result.error.isEmpty());
    }
}

TEST_F(HttpTransportTest, post_answerWithinTheResponseTimeout_completes)
{
    // One second is within the default response limit of 5000 ms.
    const TransferResult result = m_transport.post(m_server.url(QStringLiteral("/slow?ms=1000")), "{}");
    ASSERT_TRUE(result.completed) << text(result.error);
    EXPECT_EQ(result.text, QStringLiteral("late"));
}

TEST_F(HttpTransportTest, post_answerLaterThanTheResponseTimeout_fails)
{
    // 6500 ms exceeds the default 5000 ms. TearDown opens the gate, so the handler does not wait
    // out the rest.
    const TransferResult result = m_transport.post(m_server.url(QStringLiteral("/slow?ms=6500")), "{}");
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(result.error.contains(QStringLiteral("timed out"))) << text(result.error);
}

TEST_F(HttpTransportTest, timeouts_defaultToTheGatewaysAndCanBeSet)
{
    EXPECT_EQ(m_transport.timeouts().connectMs, 5000);
    EXPECT_EQ(m_transport.timeouts().responseMs, 5000);
    EXPECT_EQ(m_transport.timeouts().downloadIdleMs, 60000);

    // The field order is connect, response, download idle: 300 ms for a post answer, and 400 ms of
    // silence during a download.
    m_transport.setTimeouts({5000, 300, 400});
    const TransferResult post = m_transport.post(m_server.url(QStringLiteral("/slow?ms=1500")), "{}");
    EXPECT_FALSE(post.completed);
    EXPECT_TRUE(post.error.contains(QStringLiteral("not complete within 300 milliseconds"))) << text(post.error);

    const QString target = path(QStringLiteral("slow.bin"));
    const TransferResult get = m_transport.get(m_server.url(QStringLiteral("/slowfile?ms=1500")), target);
    EXPECT_FALSE(get.completed);
    EXPECT_TRUE(get.error.contains(QStringLiteral("no answer for 400 milliseconds"))) << text(get.error);
    // A failed download into a new path leaves no file there.
    EXPECT_FALSE(QFileInfo::exists(target));

    // With a 3000 ms idle limit the 1000 ms delay passes, even though the response limit of 300 ms
    // is still set.
    m_transport.setTimeouts({5000, 300, 3000});
    EXPECT_TRUE(m_transport.get(m_server.url(QStringLiteral("/slowfile?ms=1000")), target).completed)
        << "the download has its own time-out";
}

TEST_F(HttpTransportTest, post_dripFedAnswerIsCutOffAtTheLimit_whileADownloadMayTakeLonger)
{
    // Both the response and idle limits are 1000 ms, so only the kind of limit differs between the
    // post and the get below.
    m_transport.setTimeouts({5000, 1000, 1000});
    // The drip would take 40 x 150 ms = 6 s; the limit counts to the end of the answer.
    const auto start = std::chrono::steady_clock::now();
    const TransferResult post = m_transport.post(m_server.url(QStringLiteral("/drip?bytes=40&ms=150")), "{}");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(post.completed) << text(post.text);
    EXPECT_TRUE(post.error.contains(QStringLiteral("not complete within 1000 milliseconds"))) << text(post.error);
    // 4000 ms is well below the 39 gaps of 150 ms the drip needs, so the post was cut off near its
    // limit rather than running to the end.
    EXPECT_LT(took, std::chrono::milliseconds(4000));

    // 12 x 150 ms is longer than the idle limit, but no gap is.
    const QString target = path(QStringLiteral("drip.bin"));
    const TransferResult get = m_transport.get(m_server.url(QStringLiteral("/drip?bytes=12&ms=150")), target);
    ASSERT_TRUE(get.completed) << text(get.error);
    EXPECT_EQ(readFile(target), QByteArray(12, 'x'));
}

TEST_F(HttpTransportTest, post_answerOverTheSizeLimit_failsInsteadOfFillingMemory)
{
    const auto limit = HttpTransport::kMaxAnswerBytes;
    // Exactly kMaxAnswerBytes is accepted in full: the limit is inclusive.
    const TransferResult atLimit = m_transport.post(m_server.url(QStringLiteral("/big?bytes=%1").arg(limit)), "{}");
    ASSERT_TRUE(atLimit.completed) << text(atLimit.error);
    EXPECT_EQ(atLimit.text.size(), limit);

    // One byte more fails, keeps no partial text, and the error names the limit.
    const TransferResult overLimit =
        m_transport.post(m_server.url(QStringLiteral("/big?bytes=%1").arg(limit + 1)), "{}");
    EXPECT_FALSE(overLimit.completed);
    EXPECT_TRUE(overLimit.text.isEmpty());
    EXPECT_TRUE(overLimit.error.contains(QString::number(limit))) << text(overLimit.error);
}

TEST_F(HttpTransportTest, post_severalRequestsShareOneConnection)
{
    // The test server counts accepted connections, so one connection for three posts shows it was
    // kept alive between calls.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_transport.post(m_server.url(QStringLiteral("/echo")), "{}").completed);
    EXPECT_EQ(m_server.connectionCount(), 1);
}

TEST_F(HttpTransportTest, post_ignoresProxyVariablesOfTheEnvironment_whenNoProxyIsSet)
{
    EnvironmentGuard environment;
    // Every proxy variable points to a port where nobody listens, so the post reaches the server
    // only if the transport ignores them.
    const QByteArray deadProxy = QStringLiteral("http://127.0.0.1:%1").arg(freeLocalPort()).toLatin1();
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "all_proxy", "ALL_PROXY"})
        environment.set(name, deadProxy);

    const TransferResult result = m_transport.post(m_server.url(QStringLiteral("/echo")), "{}");
    EXPECT_TRUE(result.completed) << text(result.error);
    EXPECT_EQ(m_seen.hits(), 1);
}

// The test server plays the proxy here: it sees what a proxy would be told.
TEST_F(HttpTransportTest, proxy_credentialsArriveIntact_andNoProxyVariableCannotBypassIt)
{
    EnvironmentGuard environment;
    environment.set("no_proxy", "127.0.0.1,localhost");
    environment.set("NO_PROXY", "127.0.0.1,localhost");
    // The pre-routing handler answers every request, even one addressed to another host, so this
    // server acts as the proxy and records what it was sent.
    m_server.http().set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        m_seen.record(request);
        response.set_content("via proxy", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    const QString user = QStringLiteral("müller");
    // The credentials contain non-ASCII letters, a colon, @, %, blanks and quotes, all of which
    // must reach the header intact.
    const QString password = QStringLiteral("p@ss:w%rd!é \"x\"");
    m_transport.setProxy({QStringLiteral("127.0.0.1"), m_server.port(), user, password});

    // The target address refuses connections, so only a request through the proxy can complete,
    // even though the no_proxy variables list 127.0.0.1.
    const TransferResult result = m_transport.post(refusedUrl(), "{}");

    ASSERT_TRUE(result.completed) << text(result.error);
    EXPECT_EQ(result.text, QStringLiteral("via proxy"));
    // The expected header is "Basic " followed by the Base64 of the UTF-8 text user:password.
    const QByteArray expected = "Basic " + (user + u':' + password).toUtf8().toBase64();
    const std::lock_guard lock(m_seen.mutex);
    EXPECT_EQ(m_seen.proxyAuthorization, expected.toStdString());
}

TEST_F(HttpTransportTest, proxy_errorTextsNeverCarryThePassword)
{
    const QString password = QStringLiteral("Geheim-4711");
    // A proxy nobody runs, and ports no proxy can have.
    for (const int port : {int(freeLocalPort()), 70000, -1}) {
        SCOPED_TRACE(port);
        m_transport.setProxy({QStringLiteral("127.0.0.1"), port, QStringLiteral("anna"), password});
        for (const TransferResult& result :
             {m_transport.post(m_server.url(QStringLiteral("/echo")), "{}"),
              m_transport.get(m_server.url(QStringLiteral("/file")), path(QStringLiteral("f.bin")))}) {
            EXPECT_FALSE(result.completed);
            EXPECT_FALSE(result.error.isEmpty());
            EXPECT_FALSE(result.error.contains(password)) << text(result.error);
        }
    }
    EXPECT_EQ(m_seen.hits(), 0);
    // Neither failed download may leave its target behind.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("f.bin"))));
}

TEST_F(HttpTransportTest, get_storesTheAnswerOnlyWhenTheTransferCompleted)
{
    HangUpServer hangUp;
    struct Case
    {
        const char* name;
        QString url;
        bool completed;
        QByteArray content; // of the target afterwards
    };
    // An error status still counts as completed, and its body replaces the file. A broken
    // transfer, a refused or closed connection and a file: URL all leave the old content in place.
    const Case cases[] = {
        {"plain file", m_server.url(QStringLiteral("/file")), true, "new content"},
        {"redirected", m_server.url(QStringLiteral("/redirect")), true, "new content"},
        {"error status: its body is stored", m_server.url(QStringLiteral("/missing")), true, "nicht da"},
        {"broken off midway", m_server.url(QStringLiteral("/broken")), false, "old content"},
        {"connection refused", refusedUrl(), false, "old content"},
        {"closed without an answer", QStringLiteral("http://127.0.0.1:%1/x").arg(hangUp.port()), false, "old content"},
        {"local file address", QStringLiteral("file:///etc/hostname"), false, "old content"},
    };
    const QString target = path(QStringLiteral("update.zip"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is reset before every case, so each case shows whether get replaced it.
        ASSERT_TRUE(writeFile(target, "old content"));

        const TransferResult result = m_transport.get(c.url, target);

        EXPECT_EQ(result.completed, c.completed) << text(result.error);
        EXPECT_EQ(result.error.isEmpty(), c.completed) << text(result.error);
        EXPECT_EQ(readFile(target), c.content);
        // QDir::Hidden also lists dot-files, so a hidden temporary file left next to the target
        // would be caught as well.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("update.zip")})
            << "no temporary file stays behind";
    }
}

TEST_F(HttpTransportTest, get_streamsFilesLargerThanTheAnswerLimit)
{
    const QString target = path(QStringLiteral("big.bin"));
    // get writes the answer to disk as it arrives, so kMaxAnswerBytes, which limits post answers,
    // does not apply here.
    const TransferResult result = m_transport.get(m_server.url(QStringLiteral("/huge")), target);
    ASSERT_TRUE(result.completed) << text(result.error);
    EXPECT_EQ(QFileInfo(target).size(), HttpTransport::kMaxAnswerBytes + 1);
}

TEST_F(HttpTransportTest, get_intoAMissingFolder_failsWithAnErrorText)
{
    // The parent folder does not exist, so the target cannot be created; the error must name the
    // target path.
    const QString target = path(QStringLiteral("no-such-folder/update.zip"));
    const TransferResult result = m_transport.get(m_server.url(QStringLiteral("/file")), target);
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(result.error.contains(target)) << text(result.error);
    EXPECT_FALSE(QFileInfo::exists(target));
}

// HTTPS against a CA of our own, directly and through a real proxy.
class HttpTransportTlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Generates a CA and a server certificate in the temporary folder; the server below then
        // serves TLS with them.
        m_certificates = TestCertificates::generate(m_dir.path());
        ASSERT_TRUE(m_certificates.ok()) << text(m_certificates.error);
        m_server = std::make_unique<TransportTestServer>(m_certificates.certFile, m_certificates.keyFile);
        m_server->http().Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            m_seen.record(request);
            response.set_content("secure " + request.body, "text/plain");
        });
        ASSERT_TRUE(m_server->start());
    }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // m_dir is declared first so it is destroyed last, after the server that uses the certificate
    // files inside it.
    QTemporaryDir m_dir;
    TestCertificates m_certificates;
    SeenRequest m_seen;
    std::unique_ptr<TransportTestServer> m_server;
};

TEST_F(HttpTransportTlsTest, https_trustsTheGivenCaFile_andNothingUnknown)
{
    const QString url = m_server->url(QStringLiteral("/echo"));

    HttpTransport platformOnly;
    // Without a CA file, the transport rejects a server whose certificate comes from the generated
    // CA.
    const TransferResult rejected = platformOnly.post(url, "{}");
    EXPECT_FALSE(rejected.completed);
    EXPECT_FALSE(rejected.error.isEmpty());

    HttpTransport withCa;
    withCa.setCaFile(m_certificates.caFile);
    const TransferResult accepted = withCa.post(url, "{}");
    ASSERT_TRUE(accepted.completed) << text(accepted.error);
    EXPECT_EQ(accepted.text, QStringLiteral("secure {}"));
    EXPECT_EQ(m_seen.hits(), 1);

    // Setting a missing file on the same transport also drops the trust it had from the earlier CA
    // file.
    withCa.setCaFile(path(QStringLiteral("missing.pem")));
    EXPECT_FALSE(withCa.post(url, "{}").completed) << "an unreadable CA file trusts nothing extra";
}

TEST_F(HttpTransportTlsTest, https_severalRequestsShareOneConnection)
{
    HttpTransport transport;
    transport.setCaFile(m_certificates.caFile);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(transport.post(m_server->url(QStringLiteral("/echo")), "{}").completed);
    // TLS connections are kept alive too: three posts, one accepted connection.
    EXPECT_EQ(m_server->connectionCount(), 1);
}

class HttpTransportProxyTest : public HttpTransportTlsTest
{
protected:
    void SetUp() override
    {
        // If the base SetUp failed, this returns at once, since the TLS server's port is needed to
        // start the proxy.
        HttpTransportTlsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_plain.http().Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            m_plainSeen.record(request);
            response.set_content("plain " + request.body, "text/plain");
        });
        ASSERT_TRUE(m_plain.start());
        ASSERT_TRUE(QFileInfo::exists(TinyproxyRunner::program())) << "tinyproxy-bin is not installed";
        ASSERT_TRUE(m_proxy.start({QStringLiteral("user"), QStringLiteral("pass"), {m_server->port()}}))
            << text(m_proxy.error());
    }

    // Settings for the running tinyproxy, with the given credentials.
    ProxySettings proxy(const QString& user, const QString& password) const
    {
        return {QStringLiteral("127.0.0.1"), m_proxy.port(), user, password};
    }
    SeenRequest m_plainSeen;
    TransportTestServer m_plain;
    // Declared after the servers and built from m_dir's path; the base class initialises m_dir
    // first.
    TinyproxyRunner m_proxy {m_dir.path()};
};

TEST_F(HttpTransportProxyTest, proxy_passesRequestsWithTheRightCredentialsOnly)
{
    struct Case
    {
        const char* name;
        QString user, password;
        std::vector<int> statuses; // the proxy's refusal is a completed HTTP answer
        bool reachesServer;
    };
    // tinyproxy answers wrong credentials with 401 and missing ones with 407.
    const Case cases[] = {
        {"right credentials", QStringLiteral("user"), QStringLiteral("pass"), {200}, true},
        {"wrong password", QStringLiteral("user"), QStringLiteral("wrong"), {401, 407}, false},
        {"no credentials", QString(), QString(), {407}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh transport per case, so no connection or proxy credentials carry over from the
        // previous one.
        HttpTransport transport;
        transport.setProxy(proxy(c.user, c.password));
        // Counting hits before and after the request makes each case check only its own request.
        const int hitsBefore = m_plainSeen.hits();

        // tinyproxy hangs up on a refused request without reading its body,
        // and the reset can overtake its answer: refused requests go bodiless.
        const QByteArray body = c.reachesServer ? QByteArray("{\"a\":1}") : QByteArray();
        const TransferResult result = transport.post(m_plain.url(QStringLiteral("/echo")), body);

        EXPECT_TRUE(result.completed) << text(result.error) << "\n" << text(m_proxy.log());
        EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), result.httpStatus), c.statuses.end())
            << result.httpStatus;
        EXPECT_EQ(m_plainSeen.hits() - hitsBefore, c.reachesServer ? 1 : 0);
        if (c.reachesServer) {
            EXPECT_EQ(result.text, QStringLiteral("plain {\"a\":1}"));
        }
    }
}

TEST_F(HttpTransportProxyTest, proxy_carriesHttpsThroughConnect)
{
    HttpTransport transport;
    transport.setCaFile(m_certificates.caFile);
    transport.setProxy(proxy(QStringLiteral("user"), QStringLiteral("pass")));

    // The HTTPS request runs through a tunnel in the proxy, and the generated CA verifies the
    // server at the far end.
    const TransferResult result = transport.post(m_server->url(QStringLiteral("/echo")), "{}");
    ASSERT_TRUE(result.completed) << text(result.error) << "\n" << text(m_proxy.log());
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(result.text, QStringLiteral("secure {}"));

    // With wrong credentials the proxy refuses the tunnel before TLS starts. Unlike a plain
    // request, this gives no completed answer.
    transport.setProxy(proxy(QStringLiteral("user"), QStringLiteral("wrong")));
    const TransferResult refused = transport.post(m_server->url(QStringLiteral("/echo")), "{}");
    EXPECT_FALSE(refused.completed) << "a refused tunnel carries no answer of the server";
    EXPECT_FALSE(refused.error.isEmpty());
    // Only the first, tunnelled request reached the TLS server.
    EXPECT_EQ(m_seen.hits(), 1);
}

} // namespace
