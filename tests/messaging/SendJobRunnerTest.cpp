/*
 * Runs a send job through SendJobRunner against a gateway simulator started in a temporary
 * directory. The test checks how the runner paces its progressed signal: counts only rise, the
 * last count equals the number of recipients, and the number of reports stays within one per
 * kProgressIntervalMs plus a small allowance. The finished signal carries one result per
 * recipient.
 */
#include "messaging/SendJobRunner.h"

#include "gateway/GatewayClient.h"
#include "gateway/SimProcess.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A job of many recipients against a local gateway that answers at once: the
// window hears of the first and the last recipient and in between at most
// every interval, never of a count that goes back.
TEST(SendJobRunnerTest, aFastJobReportsItsProgressPacedAndEndsWithTheWholeCount)
{
    QTemporaryDir dir;
    SimProcess sim(dir.filePath(QStringLiteral("sim")), {});
    ASSERT_TRUE(sim.start());
    GatewayOptions options;
    options.endpoints.host = QStringLiteral("127.0.0.1");
    // The simulator's local HTTP port is what connects the client to it.
    options.endpoints.httpPort = sim.httpPort();
    options.downloadDir = dir.filePath(QStringLiteral("temp"));
    GatewayClient client(options, [](const QString&) {});

    static constexpr int kRecipients = 200;
    SendJob job;
    job.apiKey = QStringLiteral("KEY-1");
    job.sender = QStringLiteral("Tavrin");
    job.text = QStringLiteral("Hallo");
    for (int i = 1; i <= kRecipients; ++i)
        job.recipients.append({i, QString(), QStringLiteral("0171%1").arg(i), QString()});

    SendJobRunner runner;
    QList<int> counts;
    // The runner is the context object, so the connection goes away when the runner is destroyed.
    QObject::connect(&runner, &SendJobRunner::progressed, &runner, [&counts](int done, int total) {
        EXPECT_EQ(total, kRecipients);
        counts << done;
    });
    qsizetype results = -1;
    QObject::connect(&runner, &SendJobRunner::finished, &runner,
                     [&results](const SendResult& result) { results = result.recipients.size(); });
    QSignalSpy finished(&runner, &SendJobRunner::finished);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runner.start(client, job));
    // The spy's wait spins the event loop, which lets the runner deliver its signals while the
    // test blocks, for at most 60 seconds.
    ASSERT_TRUE(finished.wait(60000));
    const qint64 elapsedMs = clock.elapsed();

    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last(), kRecipients);
    EXPECT_TRUE(std::is_sorted(counts.cbegin(), counts.cend()));
    // The allowance of 3 covers the first report, the last report and a partial interval; beyond
    // that, at most one report fits in each interval of the measured time.
    EXPECT_LE(counts.size(), 3 + elapsedMs / SendJobRunner::kProgressIntervalMs)
        << counts.size() << " reports in " << elapsedMs << " ms";
    EXPECT_EQ(results, kRecipients);
}

} // namespace
