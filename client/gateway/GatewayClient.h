#pragma once

#include "base/LogSink.h"
#include "gateway/GatewayOptions.h"
#include "gateway/SendJob.h"
#include "gateway/SendResult.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class HttpTransport;
struct GatewayAnswer;
struct GatewayRequest;

// The gateway client: sends a job as one request per recipient (or one
// update query) and turns the answers into a result per recipient, the
// balance and the update offers for the job's program files. Transfer and
// answer failures never reach the caller as errors, only as result codes and
// log lines. One instance serves the whole program run, one job at a time,
// on one thread at a time (a send job may run on a worker thread while the
// window leaves the client alone).
class GatewayClient : public QObject
{
    Q_OBJECT

public:
    explicit GatewayClient(GatewayOptions options, LogSink log = {}, QObject* parent = nullptr);
    ~GatewayClient() override;

    const GatewayOptions& options() const { return m_options; }

    // The password typed at the proxy prompt replaces the one of konfig.ini.
    void setProxyPassword(const QString& password);

    // Follows a job from the thread that sends it. `recipientDone` is called
    // after every recipient's request with the number of recipients done so
    // far; `stopRequested` is asked before every request after the first, and
    // true ends the job there.
    struct Observer
    {
        std::function<void(int done, const RecipientResult& result)> recipientDone;
        std::function<bool()> stopRequested;
    };

    // With unusable endpoints (options().endpoints.problem) no request is
    // made: every recipient gets -1 and the log says why.
    SendResult send(const SendJob& job, const Observer& observer = {});

    // Fetches one offered file into the download folder, replacing a file of
    // that name (or of `storeAs`, when given: the file is then asked for by
    // its name but stored under the other one). False only when the gateway
    // host, the folder or a file name is unusable (a folder part or a control
    // character); a failed transfer is a log line and leaves no file under
    // the name.
    bool download(const QString& url, const QString& fileName, const QString& hash, const QString& storeAs = {});

signals:
    void transferFailed(const QString& error);
    void transferSucceeded();

private:
    int sendRequest(Transport transport, const GatewayRequest& request, QList<ProgramFile>& programFiles,
                    TransferFailure* failure = nullptr);
    void applyAnswer(const GatewayAnswer& answer, QList<ProgramFile>& programFiles);
    void logProxy();
    void log(const QString& line) const;

    GatewayOptions m_options;
    LogSink m_log;
    std::unique_ptr<HttpTransport> m_transport;
    std::optional<double> m_balance;
};
