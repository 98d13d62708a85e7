#include "gateway/HttpTransport.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringDecoder>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lc, "tavrin.gateway.transport", QtCriticalMsg)

using Clock = std::chrono::steady_clock;

constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kFallbackCaPath = "/etc/ssl/certs";
constexpr long kMaxRedirects = 5;
// Upper bound of one wait inside the transfer loop; curl's own timers and the
// idle deadline usually wake it earlier.
constexpr int kMaxPollMs = 1000;

bool initialiseCurl()
{
    static std::once_flag once;
    static bool initialised = false;
    std::call_once(once, [] { initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return initialised;
}

// How the response time-out of a transfer counts.
enum class Deadline {
    // From the moment the request goes out to the end of the answer, however
    // busily a slow server drips it: message and update requests.
    Total,
    // Restarting with every byte that moves, so a slow but steady download
    // is never cut off.
    Idle,
};

// State of one request: the easy handle it borrows, where the answer goes
// and the clock of the response time-out.
struct Transfer
{
    Transfer(int responseTimeoutMs, Deadline deadlineKind)
        : responseTimeout(responseTimeoutMs)
        , deadline(deadlineKind)
    {
    }
    ~Transfer()
    {
        // The handle forgets this request's options (and pointers into it)
        // but keeps its connections for the next one.
        if (easy)
            curl_easy_reset(easy);
        curl_slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    template <typename T>
    void set(CURLoption option, T value)
    {
        if (optionError == CURLE_OK)
            optionError = curl_easy_setopt(easy, option, value);
    }

    void addHeader(const char* line)
    {
        if (curl_slist* grown = curl_slist_append(headers, line))
            headers = grown;
        else
            optionError = CURLE_OUT_OF_MEMORY;
    }

    void touch()
    {
        if (deadline == Deadline::Idle)
            lastActivity = Clock::now();
    }

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURLcode optionError = CURLE_OK;

    // The response time-out counts from the moment the request goes out
    // (connecting has its own time-out), by the rule of `deadline`.
    std::chrono::milliseconds responseTimeout;
    Deadline deadline;
    bool requestSent = false;
    Clock::time_point lastActivity; // the request went out, or (idle rule) the last byte moved
    curl_off_t uploaded = 0;
    bool timedOut = false;

    QByteArray answer;         // POST
    QSaveFile* file = nullptr; // GET
    QString sinkError;         // why the answer was refused, when it was
};

int onRequestReady(void* clientp, char*, char*, int, int)
{
    // Called once the connection (with TLS and any proxy tunnel) is up.
    auto* transfer = static_cast<Transfer*>(clientp);
    transfer->requestSent = true;
    transfer->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

size_t onHeader(char*, size_t size, size_t count, void* userdata)
{
    static_cast<Transfer*>(userdata)->touch();
    return size * count;
}

// Returning less than offered makes curl stop the transfer with a write error.
size_t onBody(char* data, size_t size, size_t count, void* userdata)
{
    auto* transfer = static_cast<Transfer*>(userdata);
    transfer->touch();
    const size_t bytes = size * count;
    try {
        if (transfer->file) {
            if (transfer->file->write(data, qint64(bytes)) != qint64(bytes)) {
                transfer->sinkError =
                    QStringLiteral("Could not write the download: %1").arg(transfer->file->errorString());
                return 0;
            }
            return bytes;
        }
        if (bytes > size_t(HttpTransport::kMaxAnswerBytes - transfer->answer.size())) {
            transfer->sinkError =
                QStringLiteral("Answer larger than %1 bytes, transfer stopped").arg(HttpTransport::kMaxAnswerBytes);
            return 0;
        }
        transfer->answer.append(data, qsizetype(bytes));
        return bytes;
    } catch (...) {
        transfer->sinkError = QStringLiteral("Out of memory while receiving the answer");
        return 0;
    }
}

int onProgress(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow)
{
    auto* transfer = static_cast<Transfer*>(clientp);
    if (ulnow != transfer->uploaded) {
        transfer->uploaded = ulnow;
        transfer->touch();
    }
    return 0;
}

QByteArray platformCaPath(CURL* easy)
{
    char* path = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CAPATH, &path) == CURLE_OK && path && *path)
        return QByteArray(path);
    return QByteArray(kFallbackCaPath);
}

TransferResult failed(const QString& error, TransferFailure failure = TransferFailure::Other)
{
    qCDebug(lc) << "transfer failed:" << error;
    TransferResult result;
    result.error = error;
    result.failure = failure;
    return result;
}

TransferFailure failureOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return TransferFailure::Connection;
    case CURLE_OPERATION_TIMEDOUT:
        return TransferFailure::Timeout;
    default:
        return TransferFailure::Other;
    }
}

QString decodeAnswer(const QByteArray& body, const char* contentType)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    const QList<QByteArray> parameters = QByteArray(contentType ? contentType : "").split(';');
    for (const QByteArray& parameter : parameters) {
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray name = parameter.mid(equals + 1).trimmed();
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
            name = name.mid(1, name.size() - 2);
        const auto named = QStringConverter::encodingForName(name.constData());
        // "System"/"Locale" would make the answer depend on this machine's locale.
        if (named && *named != QStringConverter::System)
            encoding = *named;
    }
    QStringDecoder decoder(encoding);
    return decoder.decode(body);
}

} // namespace

struct HttpTransport::Handles
{
    ~Handles()
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        if (share)
            curl_share_cleanup(share);
    }

    CURLSH* share = nullptr;
    CURLM* multi = nullptr;
    // One easy handle for every transfer: setting one up costs more than
    // many a request to the local network.
    CURL* easy = nullptr;
    // The handles serve one transfer at a time.
    std::mutex busy;
};

namespace {

// Sets up everything but the method; returns why it could not, or nothing.
QString configure(Transfer& transfer, CURL* easy, CURLSH* share, const QString& url, const ProxySettings& proxy,
                  const QString& caFile, int connectTimeoutMs)
{
    if (proxy.enabled() && (proxy.port < 0 || proxy.port > 65535))
        return QStringLiteral("Invalid proxy port %1").arg(proxy.port);
    if (!easy)
        return QStringLiteral("libcurl could not create a transfer");
    transfer.easy = easy;
    transfer.set(CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    transfer.set(CURLOPT_NOSIGNAL, 1L);
    if (share)
        transfer.set(CURLOPT_SHARE, share);
    transfer.set(CURLOPT_URL, url.toUtf8().constData());
    // Download addresses come from the gateway's answer: never let one of
    // them reach for local files or other protocols.
    transfer.set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    transfer.set(CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs));

    if (proxy.enabled()) {
        transfer.set(CURLOPT_PROXY, proxy.server.trimmed().toUtf8().constData());
        transfer.set(CURLOPT_PROXYPORT, long(proxy.port));
        // A NO_PROXY variable must not route around the configured proxy.
        transfer.set(CURLOPT_NOPROXY, "");
        if (!proxy.username.isEmpty())
            transfer.set(CURLOPT_PROXYUSERNAME, proxy.username.toUtf8().constData());
        if (!proxy.password.isEmpty())
            transfer.set(CURLOPT_PROXYPASSWORD, proxy.password.toUtf8().constData());
    } else {
        // Empty rather than unset, so http_proxy and friends are ignored.
        transfer.set(CURLOPT_PROXY, "");
    }

    if (!caFile.isEmpty()) {
        // CAINFO replaces the platform bundle; the platform's folder keeps
        // its certificates trusted as well.
        transfer.set(CURLOPT_CAINFO, QFile::encodeName(caFile).constData());
        transfer.set(CURLOPT_CAPATH, platformCaPath(transfer.easy).constData());
    }

    transfer.set(CURLOPT_PREREQFUNCTION, &onRequestReady);
    transfer.set(CURLOPT_PREREQDATA, &transfer);
    transfer.set(CURLOPT_HEADERFUNCTION, &onHeader);
    transfer.set(CURLOPT_HEADERDATA, &transfer);
    transfer.set(CURLOPT_WRITEFUNCTION, &onBody);
    transfer.set(CURLOPT_WRITEDATA, &transfer);
    transfer.set(CURLOPT_XFERINFOFUNCTION, &onProgress);
    transfer.set(CURLOPT_XFERINFODATA, &transfer);
    transfer.set(CURLOPT_NOPROGRESS, 0L);
    return {};
}

// Drives the transfer on the multi handle, so that the response time-out can
// be checked between any two network events, not only once a second.
TransferResult run(Transfer& transfer, CURLM* multi)
{
    if (!multi)
        return failed(QStringLiteral("libcurl could not be initialised"));
    transfer.set(CURLOPT_HTTPHEADER, transfer.headers);
    if (transfer.optionError != CURLE_OK)
        return failed(QString::fromUtf8(curl_easy_strerror(transfer.optionError)));

    CURLMcode state = curl_multi_add_handle(multi, transfer.easy);
    if (state != CURLM_OK)
        return failed(QString::fromUtf8(curl_multi_strerror(state)));

    CURLcode code = CURLE_OK;
    bool finished = false;
    while (state == CURLM_OK) {
        int running = 0;
        state = curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == transfer.easy) {
                code = message->data.result;
                finished = true;
            }
        }
        if (finished || state != CURLM_OK || running == 0)
            break;

        int waitMs = kMaxPollMs;
        if (transfer.requestSent) {
            const auto elapsed = Clock::now() - transfer.lastActivity;
            if (elapsed >= transfer.responseTimeout) {
                transfer.timedOut = true;
                break;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(transfer.responseTimeout - elapsed);
            waitMs = int(std::clamp<long long>(left.count(), 1, kMaxPollMs));
        }
        state = curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }
    // Removing an unfinished transfer closes its connection.
    curl_multi_remove_handle(multi, transfer.easy);

    if (transfer.timedOut) {
        if (transfer.deadline == Deadline::Total) {
            return failed(QStringLiteral("Operation timed out: the answer was not complete within %1 milliseconds")
                              .arg(transfer.responseTimeout.count()),
                          TransferFailure::Timeout);
        }
        return failed(QStringLiteral("Operation timed out: no answer for %1 milliseconds")
                          .arg(transfer.responseTimeout.count()),
                      TransferFailure::Timeout);
    }
    if (state != CURLM_OK)
        return failed(QString::fromUtf8(curl_multi_strerror(state)));
    if (!finished)
        return failed(QStringLiteral("Transfer ended without a result"));
    if (code != CURLE_OK) {
        if (!transfer.sinkError.isEmpty())
            return failed(transfer.sinkError);
        const QString detail = QString::fromUtf8(transfer.errorBuffer).trimmed();
        return failed(detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail, failureOf(code));
    }

    TransferResult result;
    result.completed = true;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    result.httpStatus = int(status);
    return result;
}

} // namespace

HttpTransport::HttpTransport()
    : m_handles(std::make_unique<Handles>())
{
    if (!initialiseCurl())
        return;
    m_handles->multi = curl_multi_init();
    m_handles->easy = curl_easy_init();
    m_handles->share = curl_share_init();
    if (m_handles->share) {
        for (const curl_lock_data data : {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION})
            curl_share_setopt(m_handles->share, CURLSHOPT_SHARE, data);
    }
}

HttpTransport::~HttpTransport() = default;

void HttpTransport::setProxy(const ProxySettings& proxy)
{
    m_proxy = proxy;
}

const ProxySettings& HttpTransport::proxy() const
{
    return m_proxy;
}

void HttpTransport::setTimeouts(const TransferTimeouts& timeouts)
{
    m_timeouts = timeouts;
}

const TransferTimeouts& HttpTransport::timeouts() const
{
    return m_timeouts;
}

void HttpTransport::setCaFile(const QString& path)
{
    m_caFile = path;
}

QString HttpTransport::caFile() const
{
    return m_caFile;
}

TransferResult HttpTransport::post(const QString& url, const QByteArray& body)
{
    try {
        std::lock_guard lock(m_handles->busy);
        Transfer transfer(m_timeouts.responseMs, Deadline::Total);
        if (const QString problem =
                configure(transfer, m_handles->easy, m_handles->share, url, m_proxy, m_caFile, m_timeouts.connectMs);
            !problem.isEmpty())
            return failed(problem);
        transfer.set(CURLOPT_POST, 1L);
        transfer.set(CURLOPT_POSTFIELDS, body.constData());
        transfer.set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        transfer.addHeader("Content-Type: application/json");
        transfer.addHeader("Accept-Charset: utf-8");
        // No "Expect: 100-continue" round trip for larger bodies.
        transfer.addHeader("Expect:");

        TransferResult result = run(transfer, m_handles->multi);
        if (result.completed) {
            char* contentType = nullptr;
            curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_TYPE, &contentType);
            result.text = decodeAnswer(transfer.answer, contentType);
        }
        return result;
    } catch (...) {
        return failed(QStringLiteral("Out of memory while posting the request"));
    }
}

TransferResult HttpTransport::get(const QString& url, const QString& targetPath)
{
    try {
        std::lock_guard lock(m_handles->busy);
        // Never written in place: the bytes become targetPath only by commit().
        QSaveFile file(targetPath);
        file.setDirectWriteFallback(false);
        if (!file.open(QIODevice::WriteOnly))
            return failed(QStringLiteral("Could not create %1: %2").arg(targetPath, file.errorString()));

        Transfer transfer(m_timeouts.downloadIdleMs, Deadline::Idle);
        transfer.file = &file;
        if (const QString problem =
                configure(transfer, m_handles->easy, m_handles->share, url, m_proxy, m_caFile, m_timeouts.connectMs);
            !problem.isEmpty())
            return failed(problem);
        transfer.set(CURLOPT_HTTPGET, 1L);
        transfer.set(CURLOPT_FOLLOWLOCATION, 1L);
        transfer.set(CURLOPT_MAXREDIRS, kMaxRedirects);
        transfer.set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
        transfer.addHeader("Accept-Charset: utf-8");

        TransferResult result = run(transfer, m_handles->multi);
        if (!result.completed) {
            file.cancelWriting();
            return result;
        }
        if (!file.commit()) {
            result.completed = false;
            result.error = QStringLiteral("Could not store %1: %2").arg(targetPath, file.errorString());
        }
        return result;
    } catch (...) {
        return failed(QStringLiteral("Out of memory while downloading"));
    }
}
