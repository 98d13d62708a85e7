#pragma once

#include "gateway/ProxySettings.h"
#include "gateway/TransferFailure.h"
#include "gateway/TransferTimeouts.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Outcome of one transfer. Any HTTP answer counts as completed, whatever its
// status; only transport failures (connection, time-out, TLS, proxy, local
// file) leave completed false, with a readable error text.
struct TransferResult
{
    bool completed = false;
    int httpStatus = 0;
    QString text;  // POST: the answer body, decoded by the charset it declares (UTF-8 otherwise)
    QString error; // failed: what went wrong
    TransferFailure failure = TransferFailure::None;
};

// Carries gateway requests and downloads over HTTP(S), through a proxy when
// one is set. Every transfer reuses one libcurl handle, reset to its
// defaults in between; connections, DNS answers and TLS sessions are kept
// in one share so that a job of many requests does not pay a new handshake
// each time. Transfers block the
// calling thread and run one at a time.
class HttpTransport
{
public:
    HttpTransport();
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void setProxy(const ProxySettings& proxy);
    const ProxySettings& proxy() const;

    // Connect, response and download idle time-outs; the defaults are the
    // gateway's usual ones.
    void setTimeouts(const TransferTimeouts& timeouts);
    const TransferTimeouts& timeouts() const;

    // Extra CA certificates (PEM file) trusted in addition to the platform's.
    void setCaFile(const QString& path);
    QString caFile() const;

    // POST a JSON body: Content-Type "application/json", Accept-Charset
    // "utf-8", no redirects followed. The answer is limited to
    // kMaxAnswerBytes; a bigger one fails the transfer.
    TransferResult post(const QString& url, const QByteArray& body);

    // GET into a file, streamed through a temporary file in the same folder
    // that replaces targetPath only when the transfer completed: a broken
    // transfer never leaves a half file under the real name, and an existing
    // file stays as it was. Follows up to five redirects.
    TransferResult get(const QString& url, const QString& targetPath);

    static constexpr qsizetype kMaxAnswerBytes = 16 * 1024 * 1024;

private:
    struct Handles; // libcurl share and multi handle, kept out of this header

    std::unique_ptr<Handles> m_handles;
    ProxySettings m_proxy;
    TransferTimeouts m_timeouts;
    QString m_caFile;
};
