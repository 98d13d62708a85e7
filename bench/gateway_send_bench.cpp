// Compares one send job of 1,000 recipients through GatewayClient with the
// floor of what any client could do: the same 1,000 bodies posted over a
// single reused libcurl handle. Both talk to the same local gateway in the
// same run; the figure that counts is the ratio, printed at the end.
#include "LocalGateway.h"
#include "gateway/GatewayClient.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kRecipients = 1000;
int g_httpPort = 0;

QString recipientNumber(int i)
{
    return QStringLiteral("+49170%1").arg(i, 7, 10, QLatin1Char('0'));
}

// The job both benchmarks send: one SMS to 1,000 recipients.
SendJob benchJob()
{
    SendJob job;
    job.apiKey = QStringLiteral("BENCH-KEY");
    job.sender = QStringLiteral("Sendora");
    job.appVersion = QStringLiteral("1.0.0.1");
    job.text = QStringLiteral("Guten Tag, Ihre Bestellung ist eingetroffen.");
    job.programFiles = {ProgramFile::installed(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1"))};
    for (int i = 0; i < kRecipients; ++i)
        job.recipients.append({i + 1, QString(), recipientNumber(i), QString()});
    return job;
}

GatewayEndpoints localGateway()
{
    return bench::localEndpoints(g_httpPort);
}

void BM_ClientJob(benchmark::State& state)
{
    GatewayOptions options;
    options.endpoints = localGateway();
    GatewayClient client(options);
    const SendJob job = benchJob();
    for (auto _ : state) {
        const SendResult result = client.send(job);
        for (const RecipientResult& outcome : result.recipients)
            if (!outcome.sent()) {
                state.SkipWithError("a recipient was not sent");
                return;
            }
    }
    state.SetItemsProcessed(state.iterations() * kRecipients);
}

void BM_CurlReusedHandleFloor(benchmark::State& state)
{
    // The same requests the job sends.
    bench::postOverOneHandle(state, localGateway().messageUrl(Transport::Http).toStdString(),
                             bench::requestBodies(benchJob()));
}

// For reference: what a fresh connection per request would cost.
void BM_CurlFreshConnectionPerRequest(benchmark::State& state)
{
    const std::string url = localGateway().messageUrl(Transport::Http).toStdString();
    const QByteArray body = GatewayRequest {}.toJson();
    std::string answer;
    for (auto _ : state) {
        for (int i = 0; i < kRecipients; ++i) {
            CURL* curl = curl_easy_init();
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXY, "");
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, bench::collectAnswer);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
            const CURLcode result = curl_easy_perform(curl);
            curl_easy_cleanup(curl);
            if (result != CURLE_OK) {
                state.SkipWithError("transfer failed");
                return;
            }
        }
    }
}

BENCHMARK(BM_CurlFreshConnectionPerRequest)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_CurlReusedHandleFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_ClientJob)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    QProcess gateway;
    g_httpPort = bench::startGatewaySim(gateway, data.path(), {QStringLiteral("--price"), QStringLiteral("0.01")});
    if (g_httpPort == 0) {
        std::fprintf(stderr, "gateway-sim did not start\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    bench::MeanReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.means["BM_CurlReusedHandleFloor"];
    const double client = reporter.means["BM_ClientJob"];
    const double fresh = reporter.means["BM_CurlFreshConnectionPerRequest"];
    if (floor > 0 && fresh > 0)
        std::printf("\nfresh connection per request: %.3f ms, %.2fx the floor", fresh / kRecipients, fresh / floor);
    if (floor > 0 && client > 0)
        std::printf("\nper request: client %.3f ms, floor %.3f ms; ratio client/floor = %.2f (target <= 1.5)\n",
                    client / kRecipients, floor / kRecipients, client / floor);

    gateway.terminate();
    gateway.waitForFinished(5000);
    return 0;
}
