// One "tavrinsms-cli send" to one recipient as a whole process against curl
// posting the same body to the same local gateway: what a script pays per
// message. The program writes its log as it always does, into log/ of its
// program folder. The figure that counts is the ratio, printed at the end.
#include "LocalGateway.h"
#include "RatioReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The CLI-to-curl ratio of means must be at most this to pass.
constexpr double kTarget = 2;
// Filled in main before any benchmark runs; every child process, curl included, starts with it.
QProcessEnvironment g_environment;
QString g_messageUrl;
// The first request gateway-sim recorded, read in main, so curl posts the same body the program
// sent.
QByteArray g_body;

// Returns the child's exit code, or -1 when it did not exit normally. Standard output is
// discarded. Any input is written before the write channel is closed, so the child sees the end of
// its standard input.
int runProcess(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.setProcessEnvironment(g_environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Each iteration pays a whole CLI process start that sends one message to 0171.
void BM_CliSendProcess(benchmark::State& state)
{
    for (auto _ : state) {
        if (runProcess(QStringLiteral(TAVRIN_CLI_PATH),
                       {QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("0171"),
                        QStringLiteral("--text"), QStringLiteral("Hallo")})
            != 0) {
            state.SkipWithError("tavrinsms-cli send failed");
            // Returning ends the loop at the first failure, so a failed run is not timed further.
            return;
        }
    }
}

void BM_CurlProcess(benchmark::State& state)
{
    for (auto _ : state) {
        if (runProcess(QStringLiteral("curl"),
                       {QStringLiteral("-s"), QStringLiteral("-H"), QStringLiteral("Content-Type: application/json"),
                        QStringLiteral("-d"), QString::fromUtf8(g_body), g_messageUrl})
            != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
}

// A fixed 30 processes per repetition for both benchmarks, so their means count the same work.
BENCHMARK(BM_CurlProcess)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_CliSendProcess)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("sim"));
    QDir().mkpath(data);
    QDir().mkpath(dir.filePath(QStringLiteral("program")));
    QProcess gateway;
    // The gateway keeps its record in sim/, where requests.jsonl is read below.
    const int port = bench::startGatewaySim(gateway, data);
    if (port == 0) {
        std::fprintf(stderr, "gateway-sim did not start\n");
        return 1;
    }
    g_messageUrl = QStringLiteral("http://127.0.0.1:%1/api/message/").arg(port);

    g_environment = QProcessEnvironment::systemEnvironment();
    // The child processes get the temporary folder's program, config, machine and data folders
    // through these variables.
    g_environment.insert(QStringLiteral("TAVRIN_PROGRAM_DIR"), dir.filePath(QStringLiteral("program")));
    g_environment.insert(QStringLiteral("TAVRIN_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
    g_environment.insert(QStringLiteral("TAVRIN_MACHINE_CONFIG_DIR"), dir.filePath(QStringLiteral("machine")));
    g_environment.insert(QStringLiteral("TAVRIN_DATA_DIR"), dir.filePath(QStringLiteral("data")));
    // The konfig.ini names only the local gateway, on the port the simulator reported.
    QFile konfig(dir.filePath(QStringLiteral("program/konfig.ini")));
    if (!konfig.open(QIODevice::WriteOnly)
        || konfig.write(QStringLiteral("[gateway]\nhost=127.0.0.1:%1\n").arg(port).toUtf8()) < 0)
        return 1;
    konfig.close();
    // Setup outside any timing. The API key is stored from standard input, then one send is made.
    // If either fails the program stops. The send also leaves the request that curl replays.
    if (runProcess(QStringLiteral(TAVRIN_CLI_PATH),
                   {QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Apikey"), QStringLiteral("-")},
                   "BENCH-KEY\n")
            != 0
        || runProcess(QStringLiteral(TAVRIN_CLI_PATH),
                      {QStringLiteral("send"), QStringLiteral("--to"), QStringLiteral("0171"), QStringLiteral("--text"),
                       QStringLiteral("Hallo")})
               != 0) {
        std::fprintf(stderr, "tavrinsms-cli could not send\n");
        return 1;
    }
    // curl posts exactly the body the program sent.
    QFile recorded(data + QStringLiteral("/requests.jsonl"));
    if (!recorded.open(QIODevice::ReadOnly))
        return 1;
    // Only the first recorded line, trimmed of its line end.
    g_body = recorded.readLine().trimmed();

    bench::BenchmarkArguments arguments(argc, argv);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    bench::RepetitionReporter report(arguments);
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    std::printf("\n");
    bench::printRatio(report, "one send as a process: tavrinsms-cli / curl", "BM_CliSendProcess", "BM_CurlProcess",
                      kTarget);

    // The gateway is stopped only after the ratio is printed.
    gateway.terminate();
    gateway.waitForFinished(5000);
    return 0;
}
