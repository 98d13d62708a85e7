/*
 * Sends jobs to the gateway and fetches offered files through an HttpTransport that is set up once
 * from the options. send builds one GatewayRequest per recipient, or a single update query, and
 * passes each one to sendRequest. sendRequest checks the endpoints, posts the JSON body, reads the
 * answer with GatewayAnswer::read and lets applyAnswer store the balance and copy offers into the
 * program files. The balance stays in m_balance across requests and jobs, so a result carries the
 * last balance any answer gave. Failures reach the caller as -1 codes, log lines and the
 * transferFailed signal, not as exceptions.
 */
#include "gateway/GatewayClient.h"

#include "gateway/GatewayAnswer.h"
#include "gateway/GatewayRequest.h"
#include "gateway/HttpTransport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

// A name the gateway gave for a download must stay inside the folder and
// be a name a user can see and delete.
bool isPlainFileName(const QString& name)
{
    // Rejects names that point at the folder itself, its parent or a subfolder by either
    // separator, e.g. "../x" fails on the slash.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return false;
    // One control character (category Cc, such as a newline or tab) is enough to reject the name.
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

// The transport gets the proxy, CA file and time-outs once here. Only the proxy can change later,
// through setProxyPassword.
GatewayClient::GatewayClient(GatewayOptions options, LogSink log, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_log(std::move(log))
    , m_transport(std::make_unique<HttpTransport>())
{
    m_transport->setProxy(m_options.proxy);
    m_transport->setCaFile(m_options.caFile);
    m_transport->setTimeouts(m_options.timeouts);
}

GatewayClient::~GatewayClient() = default;

void GatewayClient::setProxyPassword(const QString& password)
{
    m_options.proxy.password = password;
    // The transport keeps its own copy of the proxy, so it has to be given the changed settings
    // again, or the new password is never used.
    m_transport->setProxy(m_options.proxy);
}

void GatewayClient::log(const QString& line) const
{
    if (m_log)
        m_log(line);
}

SendResult GatewayClient::send(const SendJob& job, const Observer& observer)
{
    log(QStringLiteral("SendData"));
    SendResult result;
    // The job's program files are copied first, so the offers from every answer of this job
    // collect in the result. An update job makes one request and leaves `recipients` empty.
    result.programFiles = job.programFiles;
    if (job.request == RequestType::Update) {
        sendRequest(job.transport, GatewayRequest::forUpdateQuery(job), result.programFiles);
    } else {
        result.recipients.reserve(job.recipients.size());
        for (const Recipient& recipient : job.recipients) {
            // The stop check skips the first recipient, so a job that has recipients always makes
            // at least one request.
            if (!result.recipients.isEmpty() && observer.stopRequested && observer.stopRequested()) {
                result.stopped = true;
                break;
            }
            // sendRequest changes this only when the endpoints are unusable or the transfer did
            // not complete. A refusal by the gateway keeps None and carries its own code.
            TransferFailure failure = TransferFailure::None;
            const int code =
                sendRequest(job.transport, GatewayRequest::forRecipient(job, recipient), result.programFiles, &failure);
            result.recipients.append({recipient, code, failure});
            // The count is the number of recipients done so far, e.g. 1 after the first.
            if (observer.recipientDone)
                observer.recipientDone(int(result.recipients.size()), result.recipients.last());
        }
    }
    // Stays empty only if no answer during this client's life has carried a finite balance.
    result.balance = m_balance;
    return result;
}

// Logs nothing when no proxy server is set. The password is only reported as set, and its text is
// not logged.
void GatewayClient::logProxy()
{
    const ProxySettings& proxy = m_options.proxy;
    if (proxy.server.isEmpty())
        return;
    log(QStringLiteral("Proxy:[%1:%2]").arg(proxy.server).arg(proxy.port));
    if (!proxy.username.isEmpty())
        log(QStringLiteral("Proxy-User:[%1]").arg(proxy.username));
    if (!proxy.password.isEmpty())
        log(QStringLiteral("Proxy-Password set!"));
}

// Returns the answer's code, or -1 when no usable answer came back. `failure` may be null, as it
// is for the update query.
int GatewayClient::sendRequest(Transport transport, const GatewayRequest& request, QList<ProgramFile>& programFiles,
                               TransferFailure* failure)
{
    try {
        if (!m_options.endpoints.usable()) {
            // Never a guess at another host: the request is not made at all.
            log(QStringLiteral("Fehler:[") + m_options.endpoints.problem + QLatin1Char(']'));
            log(QStringLiteral("!! Datenübertragung Fehler"));
            emit transferFailed(m_options.endpoints.problem);
            if (failure)
                *failure = TransferFailure::Other;
            return -1;
        }
        logProxy();
        if (transport == Transport::Https)
            log(QStringLiteral("->SSL"));
        const bool update = request.requestType == RequestType::Update;
        if (update)
            log(QStringLiteral("update"));
        // The update query always goes to the HTTPS update endpoint, whatever transport the job
        // names. Only message requests follow `transport`.
        const QString url = update ? m_options.endpoints.updateUrl() : m_options.endpoints.messageUrl(transport);
        const QByteArray body = request.toJson();
        // Debug level 2 or more logs the time-outs, 1 or more the raw answer, and 3 or more each
        // offer.
        if (m_options.debugLevel > 1)
            log(QStringLiteral("sende Daten, R-Timeout:%1, C-Timeout:%2")
                    .arg(m_options.timeouts.responseMs)
                    .arg(m_options.timeouts.connectMs));

        // post blocks until the answer is complete or has failed, so a job's requests go out one
        // after another.
        const TransferResult transfer = m_transport->post(url, body);
        if (!transfer.completed) {
            log(QStringLiteral("Fehler:[") + transfer.error + QLatin1Char(']'));
            log(QStringLiteral("!! Datenübertragung Fehler"));
            emit transferFailed(transfer.error);
            if (failure)
                *failure = transfer.failure;
            return -1;
        }
        log(QStringLiteral("Datenübertragung erfolgreich"));
        // Success here means only that an answer arrived. The gateway may still refuse, and that
        // shows in the code.
        emit transferSucceeded();
        if (m_options.debugLevel > 0)
            log(QStringLiteral("Response:[%1]").arg(transfer.text));

        // A non-2xx status is only logged here; GatewayAnswer::read decides the code from the body
        // together with the status.
        if (transfer.httpStatus < 200 || transfer.httpStatus > 299)
            log(QStringLiteral("HTTP-Status:[%1]").arg(transfer.httpStatus));

        const GatewayAnswer answer = GatewayAnswer::read(transfer.text.toUtf8(), transfer.httpStatus);
        if (!answer.parseError.isEmpty())
            log(QStringLiteral("!!! Error parse_json:") + answer.parseError);
        // The answer is applied whatever its code, so any balance or offers read from a refusal
        // still count.
        applyAnswer(answer, programFiles);
        return answer.code;
    } catch (const std::exception& error) {
        // Nothing is known about this request, so it does not count as sent.
        log(QStringLiteral("Fehler DoHTTPsend:[%1]").arg(QString::fromLocal8Bit(error.what())));
        return -1;
    }
}

void GatewayClient::applyAnswer(const GatewayAnswer& answer, QList<ProgramFile>& programFiles)
{
    // A missing balance keeps the previous one rather than clearing it.
    if (answer.balance)
        m_balance = *answer.balance;
    for (const FileOffer& offer : answer.files) {
        if (m_options.debugLevel > 2)
            log(QStringLiteral("[%1][%2][%3][%4]").arg(offer.filename, offer.name, offer.version, offer.url));
        // The first entry of the name takes the offer.
        for (ProgramFile& file : programFiles) {
            // Names match without regard to case, e.g. an offer for "Main.EXE" updates the entry
            // "main.exe". An offer that names no listed file is dropped.
            if (file.name.compare(offer.filename, Qt::CaseInsensitive) == 0) {
                file.version = offer.version;
                file.updatePath = offer.url;
                file.updateName = offer.name;
                file.updateHash = offer.hash;
                break;
            }
        }
    }
}

bool GatewayClient::download(const QString& url, const QString& fileName, const QString& hash, const QString& storeAs)
{
    if (!m_options.endpoints.usable()) {
        log(QStringLiteral("Fehler DoDownload:[%1][%2]").arg(url, m_options.endpoints.problem));
        return false;
    }
    logProxy();

    const QString& folder = m_options.downloadDir;
    // Both names are checked, because fileName still forms the address when there is no hash, even
    // if storeAs is given.
    const QString storedName = storeAs.isEmpty() ? fileName : storeAs;
    for (const QString& name : {fileName, storedName}) {
        if (!isPlainFileName(name)) {
            log(QStringLiteral("Fehler DoDownload:[%1][%2]").arg(url, QStringLiteral("ungültiger Dateiname: ") + name));
            return false;
        }
    }
    if (!QDir().mkpath(folder)) {
        log(QStringLiteral("Fehler DoDownload:[%1][%2]")
                .arg(url, QStringLiteral("Ordner kann nicht angelegt werden: ") + folder));
        return false;
    }

    const QString target = QDir(folder).filePath(storedName);
    // An older file is removed first. If that fails the download still goes ahead, and QSaveFile
    // replaces the file when it commits.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        log(QStringLiteral("Fehler beim Löschen von: [%1]").arg(target));

    // The address is the url followed by the hash, or by the file name when there is no hash, e.g.
    // url ".../files/" with hash "ab12" asks for ".../files/ab12".
    const QString address = url + (hash.isEmpty() ? fileName : hash);
    const TransferResult transfer = m_transport->get(address, target);
    if (!transfer.completed)
        log(QStringLiteral("!!! Error: [%1]").arg(transfer.error));
    return true;
}
