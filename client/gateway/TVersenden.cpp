/*
 * Collects a job's recipients, fax parts and program file list, then SendData turns them into one
 * JSON request per recipient, or a single update request, and posts each through the owned
 * HttpTransport in sendRequest. Each answer is parsed, its balance and file offers are folded into
 * m_balance and m_files by applyAnswer, and its code is stored on the recipient. The public proxy
 * fields are pushed to the transport before every transfer, so changing them takes effect on the
 * next request. Fax parts are dropped after each SendData, while recipients and files stay until
 * cleared.
 */
#include "gateway/TVersenden.h"

#include "gateway/GatewayAnswer.h"
#include "gateway/GatewayRequest.h"
#include "gateway/HttpTransport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

// The transport is created once and lives as long as the client, so its kept connections carry
// over from job to job.
TVersenden::TVersenden(GatewayEndpoints endpoints, QObject* parent)
    : QObject(parent)
    , m_endpoints(std::move(endpoints))
    , m_transport(std::make_unique<HttpTransport>())
{
}

TVersenden::~TVersenden() = default;

void TVersenden::ClearRec()
{
    m_recipients.clear();
}

void TVersenden::AddRec(int id, const QString& name, const QString& phone, const QString& msg)
{
    m_recipients.append({id, name, phone, msg, -1});
}

void TVersenden::AddPDFDeckblatt(const QString& betreff, const QString& text)
{
    m_faxParts.append({betreff, text, QString(), QString()});
}

void TVersenden::AddPDFFile(const QString& filename, const QString& filedata)
{
    m_faxParts.append({QString(), QString(), filename, filedata});
}

void TVersenden::AddFile(const QString& name, const QString& version, const QString& /*hash*/)
{
    // The local checksum is not part of the protocol; the entry's hash field
    // is for the gateway's offer.
    m_files.append({name, QString(), version, QString(), QString()});
}

void TVersenden::ClearFiles()
{
    m_files.clear();
}

void TVersenden::setCaFile(const QString& path)
{
    m_transport->setCaFile(path);
}

// Every request copies all job properties and the whole file and fax lists; only destination and
// message differ per recipient, and both are empty for an update query.
GatewayRequest TVersenden::requestFor(const QString& destination, const QString& message) const
{
    GatewayRequest request;
    request.requestType = RequestType;
    request.apikey = APIKey;
    request.appversion = ApplicationVersion;
    request.senddate = SendDate;
    request.senderId = SenderID;
    request.confirmEmail = ConfirmEmail;
    request.destination = destination;
    request.deliveryNotify = DeliveryNotification;
    request.doNotSend = TestMessage;
    request.files = m_files;
    request.message = message;
    request.messageType = MessageType;
    request.faxParts = m_faxParts;
    return request;
}

void TVersenden::SendData()
{
    log(QStringLiteral("SendData"));
    if (RequestType == request_update) {
        sendRequest(requestFor(QString(), QString()));
    } else {
        for (myRec& recipient : m_recipients) {
            // A recipient's own text wins; an empty one falls back to the job's MessageText.
            const QString& message = recipient.msg.isEmpty() ? MessageText : recipient.msg;
            // The code is stored even when it is -1, so a list sent again loses the results of the
            // earlier run.
            recipient.returnCode = sendRequest(requestFor(recipient.phone, message));
        }
    }
    // Every fax job carries exactly the parts added for it.
    m_faxParts.clear();
}

// Called before every transfer so that the current proxy fields apply; an empty server means no
// proxy.
void TVersenden::applyProxy()
{
    m_transport->setProxy({proxy_server, proxy_port, proxy_username, proxy_password});
}

void TVersenden::logProxy()
{
    if (proxy_server.isEmpty())
        return;
    log(QStringLiteral("Proxy:[%1:%2]").arg(proxy_server).arg(proxy_port));
    if (!proxy_username.isEmpty())
        log(QStringLiteral("Proxy-User:[%1]").arg(proxy_username));
    // Only the presence of a password is logged, never its value.
    if (!proxy_password.isEmpty())
        log(QStringLiteral("Proxy-Password set!"));
}

int TVersenden::sendRequest(const GatewayRequest& request)
{
    try {
        applyProxy();
        logProxy();
        if (SendSafety == sendHTTPS)
            log(QStringLiteral("->SSL"));
        const bool update = request.requestType == request_update;
        if (update)
            log(QStringLiteral("update"));
        // An update query always goes to the update address; a message request goes to the address
        // chosen by SendSafety.
        const QString url = update ? m_endpoints.updateUrl() : m_endpoints.messageUrl(SendSafety);
        const QByteArray body = request.toJson();
        if (DebugLevel > 1)
            log(QStringLiteral("sende Daten, R-Timeout:%1, C-Timeout:%2")
                    .arg(HttpTransport::kPostResponseTimeoutMs)
                    .arg(HttpTransport::kConnectTimeoutMs));

        const TransferResult transfer = m_transport->post(url, body);
        // Only transport failures land here; any HTTP answer, whatever its status, is parsed below
        // and its code returned.
        if (!transfer.completed) {
            log(QStringLiteral("Fehler:[") + transfer.error + QLatin1Char(']'));
            log(QStringLiteral("!! Datenübertragung Fehler"));
            emit transferFailed(transfer.error);
            return -1;
        }
        log(QStringLiteral("Datenübertragung erfolgreich"));
        emit transferSucceeded();
        if (DebugLevel > 0)
            log(QStringLiteral("Response:[%1]").arg(transfer.text));

        // The decoded text is turned back into UTF-8 for the parser. A parse error is only logged;
        // whatever the answer holds is still applied and its code returned.
        const GatewayAnswer answer = GatewayAnswer::read(transfer.text.toUtf8());
        if (!answer.parseError.isEmpty())
            log(QStringLiteral("!!! Error parse_json:") + answer.parseError);
        applyAnswer(answer);
        return answer.code;
    } catch (const std::exception& error) {
        // Nothing is known about this request, so it does not count as sent.
        log(QStringLiteral("Fehler DoHTTPsend:[%1]").arg(QString::fromLocal8Bit(error.what())));
        return -1;
    }
}

void TVersenden::applyAnswer(const GatewayAnswer& answer)
{
    // An answer without a balance keeps the previous value, so Balance() reports the last one ever
    // received.
    if (answer.balance)
        m_balance = *answer.balance;
    for (const FileOffer& offer : answer.files) {
        if (DebugLevel > 2)
            log(QStringLiteral("[%1][%2][%3][%4]")
                    .arg(offer.filename, offer.name, offer.version, offer.url));
        for (myFiles& file : m_files) {
            // Names match without regard to case and only the first matching entry takes the
            // offer; offers for files not in the list are ignored. The entry's version becomes the
            // offered one.
            if (file.name.compare(offer.filename, Qt::CaseInsensitive) == 0) {
                file.version = offer.version;
                file.updatepath = offer.url;
                file.updatename = offer.name;
                file.updatehash = offer.hash;
                break;
            }
        }
    }
}

namespace {

// A name the gateway gave for a download must stay inside the folder.
bool isPlainFileName(const QString& name)
{
    // Empty names, "." and "..", path separators and NUL are refused, so filePath below cannot
    // point outside the download folder.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

bool TVersenden::DoDownload(const QString& url, const QString& filename, const QString& hash)
{
    applyProxy();
    logProxy();

    if (!isPlainFileName(filename)) {
        log(QStringLiteral("Fehler DoDownload:[%1][%2]")
                .arg(url, QStringLiteral("ungültiger Dateiname: ") + filename));
        return false;
    }
    if (!QDir().mkpath(m_downloadDir)) {
        log(QStringLiteral("Fehler DoDownload:[%1][%2]")
                .arg(url, QStringLiteral("Ordner kann nicht angelegt werden: ") + m_downloadDir));
        return false;
    }

    const QString target = QDir(m_downloadDir).filePath(filename);
    if (QFileInfo::exists(target) && !QFile::remove(target))
        log(QStringLiteral("Fehler beim Löschen von: [%1]").arg(target));

    // When the gateway gave a hash, it replaces the file name at the end of the address: url plus
    // hash, otherwise url plus filename.
    const QString address = url + (hash.isEmpty() ? filename : hash);
    const TransferResult transfer = m_transport->get(address, target);
    // A failed transfer is only logged; the result stays true, as the header promises.
    if (!transfer.completed)
        log(QStringLiteral("!!! Error: [%1]").arg(transfer.error));
    return true;
}
