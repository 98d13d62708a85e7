// A send job of 1,000 personalised recipients through the window's send path
// (job preparation, the worker-thread runner with its progress signals, the
// outcome), with the log writer the window gives the job and the gateway
// client, against the floor: the same bodies posted over one reused libcurl
// handle. Both talk to the same local gateway in the same run; the figures
// that count are the ratio and the longest stretch without a tick of a
// 10 ms timer of the event loop while the job runs.
#include "LocalGateway.h"
#include "RatioReport.h"
#include "gateway/GatewayClient.h"
#include "messaging/MessageSendJob.h"
#include "messaging/SendJobRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRecipients = 1000;
constexpr double kTarget = 1.3;
constexpr double kLongestGapLimitMs = 100;
std::unique_ptr<bench::ProgramFolder> g_program;
qint64 g_longestGapMs = 0;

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

// The window's job logic, with its konfig.ini, its log and the program file
// it reports.
MessageSendJob messageJob()
{
    return MessageSendJob(g_program->konfig(), QStringLiteral("1.0.0.1"), g_program->log().sink(), [] {
        return QList<ProgramFile> {ProgramFile::installed(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1"))};
    });
}

void BM_WindowSendPath(benchmark::State& state)
{
    GatewayClient client(g_program->gatewayOptions(), g_program->log().sink());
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
        // A loop that was blocked to the end never ticked: the stretch up to
        // now counts as well.
        longest = std::max(longest, sinceTick.elapsed());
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
    bench::postOverOneHandle(state, g_program->gatewayOptions().endpoints.messageUrl(Transport::Http).toStdString(),
                             bench::requestBodies(messageJob().prepare(draft(), false, recipients(), settings())));
}

BENCHMARK(BM_CurlReusedHandleFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_WindowSendPath)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runWithLocalGateway(argc, argv, g_program, [](const bench::RepetitionReporter& reporter) {
        const auto floor = reporter.meanMs("BM_CurlReusedHandleFloor");
        const auto window = reporter.meanMs("BM_WindowSendPath");
        if (floor && window)
            std::printf("per recipient: window send path with its log %.3f ms, floor %.3f ms; %lld log lines written\n",
                        *window / kRecipients, *floor / kRecipients, static_cast<long long>(g_program->loggedLines()));
        bench::printRatio(reporter, "window send path / floor", "BM_WindowSendPath", "BM_CurlReusedHandleFloor",
                          kTarget);
        if (window)
            bench::printFigure("longest stretch without a tick of a 10 ms timer of the event loop during a job",
                               static_cast<double>(g_longestGapMs), "ms", kLongestGapLimitMs);
    });
}
