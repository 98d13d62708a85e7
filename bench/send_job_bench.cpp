// A send job of 1,000 personalised recipients through the window's send path
// (job preparation, the worker-thread runner with its progress signals, the
// outcome) against the floor: the same bodies posted over one reused libcurl
// handle. Both talk to the same local gateway in the same run; the figures
// that count are the ratio and the longest gap between two ticks of a 10 ms
// timer of the event loop while the job runs.
#include "LocalGateway.h"
#include "gateway/GatewayClient.h"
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
#include <string>

namespace {

constexpr int kRecipients = 1000;
int g_httpPort = 0;
qint64 g_longestGapMs = 0;

GatewayEndpoints localGateway()
{
    return bench::localEndpoints(g_httpPort);
}

QList<MessageRecipient> recipients()
{
    QList<MessageRecipient> list;
    for (int i = 0; i < kRecipients; ++i) {
        MessageRecipient recipient;
        recipient.name = QStringLiteral("Kunde %1").arg(i);
        recipient.firstName = QStringLiteral("Vorname%1").arg(i);
        recipient.number = QStringLiteral("+49170%1").arg(i, 7, 10, QLatin1Char('0'));
        list.append(recipient);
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

// The window's job logic, with the program file it reports.
MessageSendJob messageJob()
{
    static const KonfigIni konfig;
    return MessageSendJob(konfig, QStringLiteral("1.0.0.1"), {}, [] {
        return QList<ProgramFile> {ProgramFile::installed(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1"))};
    });
}

void BM_WindowSendPath(benchmark::State& state)
{
    GatewayOptions options;
    options.endpoints = localGateway();
    GatewayClient client(options);
    const MessageSendJob job = messageJob();
    const QList<MessageRecipient> list = recipients();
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

void BM_CurlReusedHandleFloor(benchmark::State& state)
{
    // The same requests the job sends.
    bench::postOverOneHandle(state, localGateway().messageUrl(Transport::Http).toStdString(),
                             bench::requestBodies(messageJob().prepare(draft(), false, recipients(), settings())));
}

BENCHMARK(BM_CurlReusedHandleFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_WindowSendPath)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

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
    const double window = reporter.means["BM_WindowSendPath"];
    if (floor > 0 && window > 0)
        std::printf("\nper recipient: window send path %.3f ms, floor %.3f ms; ratio = %.2f (target <= 1.3)\n"
                    "longest gap between two 10 ms ticks of the event loop during a job: %lld ms (target <= 100)\n",
                    window / kRecipients, floor / kRecipients, window / floor, static_cast<long long>(g_longestGapMs));

    gateway.terminate();
    gateway.waitForFinished(5000);
    return 0;
}
