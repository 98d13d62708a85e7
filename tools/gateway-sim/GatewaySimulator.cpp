#include "GatewaySimulator.h"

#include "ConnectionCloser.h"
#include "GatewayAnswers.h"
#include "GatewayRequest.h"
#include "OfferCatalog.h"
#include "RequestRecorder.h"

#include <QFile>

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <exception>

namespace {

// Loopback only, so the simulator never listens on other interfaces.
const char* const Host = "127.0.0.1";

// Far above any real request (a fax with its PDFs), low enough that a
// runaway client cannot exhaust the memory.
constexpr std::size_t MaxPayload = 64 * 1024 * 1024;

// Built once, because set_content takes a std::string for the content type.
const std::string JsonType(GatewayAnswers::ContentType);

// A response header set by applyFaults and read by the logger to tell a closed connection apart
// from a status code.
const char* const ClosedMark = "X-Gateway-Sim-Closed";

void answerJson(httplib::Response& response, int status, const std::string& body)
{
    response.status = status;
    response.set_content(body, JsonType);
}

// The library's default also sets SO_REUSEPORT, which would let a second
// simulator share a fixed port with the first and take half its requests.
void socketOptions(socket_t socket)
{
    // Only SO_REUSEADDR is set, so a second simulator cannot bind a port that one already holds.
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

int bindServer(httplib::Server& server, int port)
{
    // Port 0 lets the system pick a port, and bind_to_any_port returns it, or -1 on failure. For a
    // fixed port, -1 marks failure.
    if (port == 0)
        return server.bind_to_any_port(Host);
    return server.bind_to_port(Host, port) ? port : -1;
}

} // namespace

// m_account must be built from m_config, because config has already been moved from at this point.
GatewaySimulator::GatewaySimulator(SimConfig config, const OfferCatalog& offers, RequestRecorder& recorder)
    : m_config(std::move(config))
    , m_offers(offers)
    , m_recorder(recorder)
    , m_account(m_config.balanceCents)
{
}

GatewaySimulator::~GatewaySimulator()
{
    // Joins the server threads, so no handler can still be using members once they are destroyed.
    stop();
}

bool GatewaySimulator::bind(QString& error)
{
    // The HTTP server is always built; the HTTPS server only when the config has a certificate.
    m_http = std::make_unique<httplib::Server>();
    configure(*m_http);
    m_httpPort = bindServer(*m_http, m_config.httpPort);
    if (m_httpPort <= 0) {
        error = QStringLiteral("cannot listen on %1:%2").arg(QLatin1String(Host)).arg(m_config.httpPort);
        return false;
    }
    if (!m_config.hasHttps())
        return true;

    const QByteArray cert = QFile::encodeName(m_config.certFile);
    const QByteArray key = QFile::encodeName(m_config.keyFile);
    // The certificate and key are loaded when the server is constructed, and is_valid reports
    // whether that worked.
    m_https = std::make_unique<httplib::SSLServer>(cert.constData(), key.constData());
    if (!m_https->is_valid()) {
        error = QStringLiteral("cannot use certificate %1 with key %2").arg(m_config.certFile, m_config.keyFile);
        return false;
    }
    // Called after m_https is assigned, so the scheme check in configure names this server
    // "https".
    configure(*m_https);
    m_httpsPort = bindServer(*m_https, m_config.httpsPort);
    if (m_httpsPort <= 0) {
        error = QStringLiteral("cannot listen on %1:%2").arg(QLatin1String(Host)).arg(m_config.httpsPort);
        return false;
    }
    return true;
}

void GatewaySimulator::configure(httplib::Server& server)
{
    server.set_tcp_nodelay(true);
    server.set_socket_options(socketOptions);
    server.set_payload_max_length(MaxPayload);

    // Compares by address. When the HTTP server is configured, m_https is still empty, so it gets
    // "http".
    const std::string scheme = &server == m_https.get() ? "https" : "http";
    // Logs one line per request. A marked response logs "closed" instead of its status code.
    server.set_logger([scheme](const httplib::Request& request, const httplib::Response& response) {
        if (response.has_header(ClosedMark))
            std::fprintf(stderr, "gateway-sim: %s %s %s -> closed\n", scheme.c_str(), request.method.c_str(),
                         request.path.c_str());
        else
            std::fprintf(stderr, "gateway-sim: %s %s %s -> %d\n", scheme.c_str(), request.method.c_str(),
                         request.path.c_str(), response.status);
    });
    // An exception thrown by a handler is logged and answered with 500 and the invalid-data body.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr exception) {
            try {
                std::rethrow_exception(exception);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "gateway-sim: request failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "gateway-sim: request failed\n");
            }
            answerJson(response, 500, GatewayAnswers::invalidData());
        });

    server.Post("/api/message/", [this](const httplib::Request& request, httplib::Response& response) {
        handleMessage(request, response);
    });
    server.Post("/api/update/", [this](const httplib::Request& request, httplib::Response& response) {
        handleUpdate(request, response);
    });
    // Capture group 1 is everything after /download/ and is passed to the catalog as the file's
    // name.
    server.Get(R"(/download/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        handleDownload(request, response);
    });
}

void GatewaySimulator::start(std::function<void()> onFailure)
{
    // Each server gets an ended flag shared with its thread. If listening fails before is_running
    // ever becomes true, the polling below can still stop.
    std::vector<std::pair<httplib::Server*, std::shared_ptr<std::atomic<bool>>>> started;
    for (httplib::Server* server : {m_http.get(), m_https.get()}) {
        if (!server)
            continue;
        auto ended = std::make_shared<std::atomic<bool>>(false);
        started.emplace_back(server, ended);
        m_threads.emplace_back([this, server, ended, onFailure] {
            // Blocks until the server stops or its loop fails.
            server->listen_after_bind();
            *ended = true;
            // onFailure runs on the server thread while m_stopMutex is held, so it must not call
            // stop() or waitUnlessStopping.
            const std::lock_guard lock(m_stopMutex);
            if (!m_stopping && onFailure)
                onFailure();
        });
    }
    // Server::stop() does nothing before the accept loop runs, so a stop
    // signal that came right after the start would be lost. This version of
    // the library has no call that waits for the loop; its state is polled.
    for (const auto& [server, ended] : started) {
        // Polls every millisecond until the loop runs or its thread has already ended.
        while (!server->is_running() && !*ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void GatewaySimulator::stop()
{
    {
        const std::lock_guard lock(m_stopMutex);
        // Set before the servers are stopped, so threads that end because of this stop do not call
        // onFailure.
        m_stopping = true;
    }
    // Wakes handlers sleeping in waitUnlessStopping, so a slow-number delay does not hold up the
    // joins below.
    m_stopCondition.notify_all();
    for (httplib::Server* server : {m_http.get(), m_https.get()}) {
        if (server)
            server->stop();
    }
    for (std::thread& thread : m_threads)
        thread.join();
    // A second call, for example from the destructor, finds no threads to join.
    m_threads.clear();
}

void GatewaySimulator::waitUnlessStopping(int milliseconds)
{
    std::unique_lock lock(m_stopMutex);
    // Returns at the end of the delay or as soon as m_stopping is set. The predicate covers
    // spurious wakeups.
    m_stopCondition.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stopping; });
}

std::string GatewaySimulator::downloadUrl() const
{
    // Always points to the plain HTTP port, even for requests that came in over HTTPS.
    return "http://" + std::string(Host) + ':' + std::to_string(m_httpPort) + "/download/";
}

bool GatewaySimulator::applyFaults(const std::string& dnr, const httplib::Request& request, httplib::Response& response)
{
    // The delay comes first; then at most one of garbage, status or close applies, in that order.
    // A number that is only slow returns false and is answered normally afterwards.
    if (const auto slow = m_config.slowNumbers.find(dnr); slow != m_config.slowNumbers.end())
        waitUnlessStopping(slow->second);

    if (m_config.garbageNumbers.contains(dnr)) {
        // Status 200 with a non-JSON body under the JSON content type.
        answerJson(response, 200, "<html><body>Gateway error</body></html>");
        return true;
    }
    if (const auto status = m_config.statusNumbers.find(dnr); status != m_config.statusNumbers.end()) {
        // The configured status, with a body that is not JSON.
        answerJson(response, status->second, "simulated status " + std::to_string(status->second));
        return true;
    }
    if (m_config.closeNumbers.contains(dnr)) {
        // cpp-httplib gives the handler no socket, so it is found by the request's remote address
        // and port and the local port.
        if (!ConnectionCloser::shutDown(request.remote_addr, request.remote_port, request.local_port))
            std::fprintf(stderr, "gateway-sim: connection of %s:%d not found, answering 500\n",
                         request.remote_addr.c_str(), request.remote_port);
        // Not delivered when the socket is shut; the mark only tells the logger.
        answerJson(response, 500, "connection closed");
        response.set_header(ClosedMark, "1");
        return true;
    }
    return false;
}

std::optional<GatewayRequest> GatewaySimulator::admit(const httplib::Request& request, httplib::Response& response)
{
    // Recorded before parsing, so bodies that fail to parse are recorded too.
    m_recorder.record(request.body);
    std::optional<GatewayRequest> parsed = GatewayRequest::parse(request.body);
    if (!parsed) {
        // A body that is not a request gets status 200 with an error body, not an HTTP error.
        answerJson(response, 200, GatewayAnswers::invalidData());
        return std::nullopt;
    }
    if (applyFaults(parsed->dnr(), request, response))
        return std::nullopt;
    return parsed;
}

void GatewaySimulator::handleMessage(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<GatewayRequest> parsed = admit(request, response);
    if (!parsed)
        return;

    std::string_view refusal;
    // The first match wins, in this order: invalid key, no credit, invalid number, unknown. Key
    // lists are checked against apikey and number lists against dnr. A refusal never changes the
    // balance.
    if (m_config.invalidKeys.contains(parsed->apiKey()) || m_config.invalidKeyNumbers.contains(parsed->dnr()))
        refusal = GatewayAnswers::InvalidKeyText;
    else if (m_config.noCreditKeys.contains(parsed->apiKey()) || m_config.noCreditNumbers.contains(parsed->dnr()))
        refusal = GatewayAnswers::NoCreditText;
    else if (m_config.invalidNumbers.contains(parsed->dnr()))
        refusal = GatewayAnswers::InvalidNumberText;
    else if (m_config.unknownNumbers.contains(parsed->dnr()))
        refusal = GatewayAnswers::UnknownText;
    if (!refusal.empty()) {
        answerJson(response, 200, GatewayAnswers::refusal(refusal, m_account.balanceCents()));
        return;
    }

    // The real gateway answers update offers with every message as well.
    const auto offers = m_offers.offersFor(parsed->files());
    // With donotsend "1", the answer reports success and the current balance without charging
    // anything.
    if (parsed->doNotSend()) {
        answerJson(response, 200, GatewayAnswers::sent(m_account.balanceCents(), offers, downloadUrl()));
        return;
    }
    // A failed charge leaves the balance as it was. Example: with a balance of 5 cents and a price
    // of 9, the answer is a no-credit refusal showing 5 cents.
    if (const std::optional<qint64> balance = m_account.charge(m_config.priceCents))
        answerJson(response, 200, GatewayAnswers::sent(*balance, offers, downloadUrl()));
    else
        answerJson(response, 200, GatewayAnswers::refusal(GatewayAnswers::NoCreditText, m_account.balanceCents()));
}

void GatewaySimulator::handleUpdate(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<GatewayRequest> parsed = admit(request, response);
    if (!parsed)
        return;
    // Updates check no keys and charge nothing, but the dnr faults still apply through admit.
    answerJson(response, 200, GatewayAnswers::update(m_offers.offersFor(parsed->files()), downloadUrl()));
}

void GatewaySimulator::handleDownload(const httplib::Request& request, httplib::Response& response) const
{
    const std::optional<QString> path = m_offers.downloadPath(request.matches[1].str());
    QFile file(path.value_or(QString()));
    // An unknown name, or a file that cannot be opened, gets 404 with plain text.
    if (!path || !file.open(QIODevice::ReadOnly)) {
        response.status = 404;
        response.set_content("not found", "text/plain; charset=utf-8");
        return;
    }
    // Reads the whole file into memory and sends it as one body.
    const QByteArray content = file.readAll();
    response.status = 200;
    response.set_content(content.constData(), static_cast<std::size_t>(content.size()), "application/octet-stream");
}
