#pragma once

// What the benchmarks that send share: the local gateway they start, the
// floor of one reused libcurl handle posting given bodies, and a reporter
// that keeps the mean time of each benchmark for the ratio printed at the end.

#include "gateway/GatewayEndpoints.h"
#include "gateway/GatewayRequest.h"
#include "gateway/SendJob.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Starts gateway-sim on a free port with its record in `dataDir`; returns its
// HTTP port, 0 when it did not start.
inline int startGatewaySim(QProcess& gateway, const QString& dataDir, const QStringList& extraArguments = {})
{
    gateway.setStandardErrorFile(QProcess::nullDevice()); // one line per request
    gateway.start(QStringLiteral(GATEWAY_SIM_PATH),
                  QStringList {QStringLiteral("--data"), dataDir, QStringLiteral("--balance"),
                               QStringLiteral("100000000.00")}
                      + extraArguments);
    if (!gateway.waitForReadyRead(10000))
        return 0;
    const QByteArray line = gateway.readLine();
    return line.mid(line.indexOf("http=") + 5).split(' ').value(0).toInt();
}

inline GatewayEndpoints localEndpoints(int httpPort)
{
    GatewayEndpoints endpoints;
    endpoints.host = QStringLiteral("127.0.0.1");
    endpoints.httpPort = httpPort;
    return endpoints;
}

// The bodies a job posts, one per recipient.
inline std::vector<QByteArray> requestBodies(const SendJob& job)
{
    std::vector<QByteArray> bodies;
    for (const Recipient& recipient : job.recipients)
        bodies.push_back(GatewayRequest::forRecipient(job, recipient).toJson());
    return bodies;
}

inline size_t collectAnswer(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// The floor: every body posted over one reused libcurl handle.
inline void postOverOneHandle(benchmark::State& state, const std::string& url, const std::vector<QByteArray>& bodies)
{
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    std::string answer;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    for (auto _ : state) {
        for (const QByteArray& body : bodies) {
            answer.clear();
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            if (curl_easy_perform(curl) != CURLE_OK) {
                state.SkipWithError("transfer failed");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bodies.size()));
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

// Keeps the mean time of each benchmark so that main() can print the ratio.
class MeanReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                means[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> means;
};

} // namespace bench
