// Compares one send job of 1,000 recipients through GatewayClient, with the
// log writer the window and the command line give it, with the floor of
// what any client could do: the same 1,000 bodies posted over a single
// reused libcurl handle. Both talk to the same local gateway in the same
// run; the figure that counts is the ratio, printed at the end.
#include "LocalGateway.h"
#include "RatioReport.h"
#include "gateway/GatewayClient.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRecipients = 1000;
constexpr double kTarget = 1.3;
std::unique_ptr<bench::ProgramFolder> g_program;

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

std::string messageUrl()
{
    return g_program->gatewayOptions().endpoints.messageUrl(Transport::Http).toStdString();
}

void BM_ClientJob(benchmark::State& state)
{
    GatewayClient client(g_program->gatewayOptions(), g_program->log().sink());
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
    bench::postOverOneHandle(state, messageUrl(), bench::requestBodies(benchJob()));
}

// For reference: what a fresh connection per request would cost.
void BM_CurlFreshConnectionPerRequest(benchmark::State& state)
{
    const std::string url = messageUrl();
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

BENCHMARK(BM_CurlFreshConnectionPerRequest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CurlReusedHandleFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ClientJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runWithLocalGateway(argc, argv, g_program, [](const bench::RepetitionReporter& reporter) {
        const auto floor = reporter.meanMs("BM_CurlReusedHandleFloor");
        const auto client = reporter.meanMs("BM_ClientJob");
        const auto fresh = reporter.meanMs("BM_CurlFreshConnectionPerRequest");
        if (floor && fresh)
            std::printf("for reference, a fresh connection per request: %.3f ms per request, %.2fx the floor\n",
                        *fresh / kRecipients, *fresh / *floor);
        if (floor && client)
            std::printf("per request: client with its log %.3f ms, floor %.3f ms; %lld log lines written\n",
                        *client / kRecipients, *floor / kRecipients, static_cast<long long>(g_program->loggedLines()));
        bench::printRatio(reporter, "send job through the gateway client / floor", "BM_ClientJob",
                          "BM_CurlReusedHandleFloor", kTarget);
    });
}
