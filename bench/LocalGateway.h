#pragma once

// What the benchmarks that send share: the local gateway they start, the
// program folder the sending side works in (konfig.ini and the log writer,
// as the window and the command line have them), and the floor of one
// reused libcurl handle posting given bodies.

#include "RatioReport.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/KonfigIni.h"
#include "base/LogWriter.h"
#include "gateway/GatewayEndpoints.h"
#include "gateway/GatewayOptions.h"
#include "gateway/GatewayRequest.h"
#include "gateway/SendJob.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <functional>
#include <memory>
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

// A program folder in a temporary place with a konfig.ini that names only
// the local gateway, so that everything else (the debug level above all)
// is what the program runs with by default; and the program's own log
// writer, writing its day file into log/ there. The sending side gets its
// gateway options and its log from here, as the window and the command
// line get theirs.
class ProgramFolder
{
public:
    explicit ProgramFolder(int gatewayHttpPort)
        : m_paths(pathsIn(m_dir.path()))
        , m_log(m_paths.logDir(), m_clock)
    {
        QDir().mkpath(m_paths.programDir);
        QFile konfig(m_paths.konfigIniPath());
        if (konfig.open(QIODevice::WriteOnly))
            konfig.write(QStringLiteral("[gateway]\nhost=127.0.0.1:%1\n").arg(gatewayHttpPort).toUtf8());
        konfig.close();
        m_konfig = KonfigIni::read(m_paths.konfigIniPath(), m_log.sink());
    }

    const KonfigIni& konfig() const { return m_konfig; }
    LogWriter& log() { return m_log; }
    GatewayOptions gatewayOptions() const { return GatewayOptions::fromKonfig(m_konfig, m_paths); }
    // The lines in the day files of log/, to show that the writer wrote.
    qint64 loggedLines() const
    {
        qint64 lines = 0;
        const QDir dir(m_paths.logDir());
        for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                lines += file.readAll().count('\n');
        }
        return lines;
    }

private:
    static AppPaths pathsIn(const QString& folder)
    {
        AppPaths paths;
        paths.programDir = folder + QStringLiteral("/program");
        paths.userConfigDir = folder + QStringLiteral("/config");
        paths.machineConfigDir = folder + QStringLiteral("/machine");
        paths.userDataDir = folder + QStringLiteral("/data");
        return paths;
    }

    QTemporaryDir m_dir;
    AppPaths m_paths;
    SystemClock m_clock;
    LogWriter m_log;
    KonfigIni m_konfig;
};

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

// Runs the benchmarks of the program with a local gateway and a program
// folder pointed at it (in `program` while they run), then hands their
// repetitions to `report`. The exit code of the benchmark program.
inline int runWithLocalGateway(int argc, char** argv, std::unique_ptr<ProgramFolder>& program,
                               const std::function<void(const RepetitionReporter&)>& report)
{
    QTemporaryDir data;
    QProcess gateway;
    const int port = startGatewaySim(gateway, data.path(), {QStringLiteral("--price"), QStringLiteral("0.01")});
    if (port == 0) {
        std::fprintf(stderr, "gateway-sim did not start\n");
        return 1;
    }
    program = std::make_unique<ProgramFolder>(port);

    BenchmarkArguments arguments(argc, argv);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    RepetitionReporter reporter(arguments);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    report(reporter);

    program.reset();
    gateway.terminate();
    gateway.waitForFinished(5000);
    return 0;
}

} // namespace bench
