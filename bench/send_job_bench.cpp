// A send job of 1,000 personalised recipients through the window's send path
// (job preparation, the worker-thread runner with its progress signals, the
// outcome) against the floor: the same bodies posted over one reused libcurl
// handle. Both talk to the same local gateway in the same run; the figures
// that count are the ratio and the longest gap between two ticks of a 10 ms
// timer of the event loop while the job runs.
#include "gateway/GatewayClient.h"
#include "gateway/GatewayRequest.h"
#include "messaging/MessageSendJob.h"
#include "messaging/SendJobRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRecipients = 1000;
int g_httpPort = 0;
qint64 g_longestGapMs = 0;

GatewayEndpoints localGateway()
{
    GatewayEndpoints endpoints;
    endpoints.host = QStringLiteral("127.0.0.1");
    endpoints.httpPort = g_httpPort;
    return endpoints;
}

QList<ContactEntry> recipients()
{
    QList<ContactEntry> list;
    for (int i = 0; i < kRecipients; ++i) {
        ContactEntry entry;
        entry.fileAs = QStringLiteral("Kunde %1").arg(i);
        entry.firstName = QStringLiteral("Vorname%1").arg(i);
        entry.mobile = QStringLiteral("+49170%1").arg(i, 7, 10, QLatin1Char('0'));
        list.append(entry);
    }
    return list;
}

MessageDraft draft()
{
    MessageDraft draft;
    draft.smsText = QStringLiteral("Guten Tag [VORNAME], Ihre Bestellung ist eingetroffen.");
    return draft;
}

SendSettings settings()
{
    SendSettings values;
    values.apiKey = QStringLiteral("BENCH-KEY");
    values.senderNr = QStringLiteral("Sendora");
    return values;
}

void BM_WindowSendPath(benchmark::State& state)
{
    GatewayOptions options;
    options.endpoints = localGateway();
    GatewayClient client(options);
    const KonfigIni konfig;
    const MessageSendJob job(konfig, QStringLiteral("1.0.0.1"), {}, [] {
        return QList<ProgramFile> {ProgramFile::installed(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1"))};
    });
    const QList<ContactEntry> list = recipients();
    SendJobRunner runner;
    int shownProgress = 0;
    QObject::connect(&runner, &SendJobRunner::progressed, &runner, [&](int done, int) { shownProgress = done; });

    for (auto _ : state) {
        SendJob gatewayJob = job.prepare(draft(), false, list, settings());
        QEventLoop loop;
        SendOutcome outcome;
        QObject::connect(&runner, &SendJobRunner::finished, &loop, [&](const SendResult& result) {
            outcome = job.evaluate(ComposeMode::Sms, kRecipients, result);
            loop.quit();
        });
        // The window's own timer: how long does the event loop go without a tick?
        QTimer ticker;
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { longest = std::max(longest, sinceTick.restart()); });
        ticker.start(10);
        sinceTick.start();
        runner.start(client, std::move(gatewayJob));
        loop.exec();
        ticker.stop();
        g_longestGapMs = std::max(g_longestGapMs, longest);
        if (outcome.sent != kRecipients) {
            state.SkipWithError("a recipient was not sent");
            return;
        }
    }
    benchmark::DoNotOptimize(shownProgress);
    state.SetItemsProcessed(state.iterations() * kRecipients);
}

size_t collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void BM_CurlReusedHandleFloor(benchmark::State& state)
{
    // The same requests the job sends, prepared once.
    const KonfigIni konfig;
    const MessageSendJob job(konfig, QStringLiteral("1.0.0.1"), {}, [] {
        return QList<ProgramFile> {ProgramFile::installed(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1"))};
    });
    const SendJob prepared = job.prepare(draft(), false, recipients(), settings());
    std::vector<QByteArray> posts;
    for (const Recipient& recipient : prepared.recipients) {
        GatewayRequest request;
        request.apikey = prepared.apiKey;
        request.appversion = prepared.appVersion;
        request.senderId = prepared.sender;
        request.destination = recipient.number;
        request.files = prepared.programFiles;
        request.message = recipient.text;
        posts.push_back(request.toJson());
    }
    const std::string url = localGateway().messageUrl(Transport::Http).toStdString();
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    std::string answer;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    for (auto _ : state) {
        for (const QByteArray& body : posts) {
            answer.clear();
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            if (curl_easy_perform(curl) != CURLE_OK) {
                state.SkipWithError("transfer failed");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecipients);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

BENCHMARK(BM_CurlReusedHandleFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_WindowSendPath)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Keeps the mean time of each benchmark so that main() can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    QProcess gateway;
    gateway.setStandardErrorFile(QProcess::nullDevice()); // one line per request
    gateway.start(QStringLiteral(GATEWAY_SIM_PATH),
                  {QStringLiteral("--data"), data.path(), QStringLiteral("--balance"), QStringLiteral("100000000.00"),
                   QStringLiteral("--price"), QStringLiteral("0.01")});
    if (!gateway.waitForReadyRead(10000)) {
        std::fprintf(stderr, "gateway-sim did not start\n");
        return 1;
    }
    const QByteArray line = gateway.readLine();
    g_httpPort = line.mid(line.indexOf("http=") + 5).split(' ').value(0).toInt();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.means["BM_CurlReusedHandleFloor"];
    const double window = reporter.means["BM_WindowSendPath"];
    if (floor > 0 && window > 0)
        std::printf("\nper recipient: window send path %.3f ms, floor %.3f ms; ratio = %.2f (target <= 1.3)\n"
                    "longest gap between two 10 ms ticks of the event loop during a job: %lld ms (target <= 100)\n",
                    window / kRecipients, floor / kRecipients, window / floor, static_cast<long long>(g_longestGapMs));

    gateway.terminate();
    gateway.waitForFinished(5000);
    return 0;
}
