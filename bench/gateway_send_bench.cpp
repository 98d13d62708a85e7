// Compares one send job of 1,000 recipients through TVersenden with the
// floor of what any client could do: the same 1,000 bodies posted over a
// single reused libcurl handle. Both talk to the same local gateway in the
// same run; the figure that counts is the ratio, printed at the end.
#include "gateway/GatewayRequest.h"
#include "gateway/TVersenden.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRecipients = 1000;
int g_httpPort = 0;

QString recipientNumber(int i)
{
    return QStringLiteral("+49170%1").arg(i, 7, 10, QLatin1Char('0'));
}

void configure(TVersenden& client)
{
    client.APIKey = QStringLiteral("BENCH-KEY");
    client.SenderID = QStringLiteral("Sendora");
    client.ApplicationVersion = QStringLiteral("1.0.0.1");
    client.MessageText = QStringLiteral("Guten Tag, Ihre Bestellung ist eingetroffen.");
    client.AddFile(QStringLiteral("TavrinSMS"), QStringLiteral("1.0.0.1"), QString());
}

GatewayEndpoints localGateway()
{
    GatewayEndpoints endpoints;
    endpoints.host = QStringLiteral("127.0.0.1");
    endpoints.httpPort = g_httpPort;
    return endpoints;
}

void BM_ClientJob(benchmark::State& state)
{
    TVersenden client(localGateway());
    configure(client);
    for (int i = 0; i < kRecipients; ++i)
        client.AddRec(i + 1, QString(), recipientNumber(i));
    for (auto _ : state) {
        client.SendData();
        for (const myRec& recipient : client.GetList())
            if (recipient.returnCode != 0) {
                state.SkipWithError("a recipient was not sent");
                return;
            }
    }
    state.SetItemsProcessed(state.iterations() * kRecipients);
}

size_t collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void BM_CurlReusedHandleFloor(benchmark::State& state)
{
    TVersenden bodies; // only to build the same requests the job sends
    configure(bodies);
    std::vector<QByteArray> posts;
    for (int i = 0; i < kRecipients; ++i) {
        GatewayRequest request;
        request.apikey = bodies.APIKey;
        request.appversion = bodies.ApplicationVersion;
        request.senderId = bodies.SenderID;
        request.destination = recipientNumber(i);
        request.files = bodies.GetUpdateFileList();
        request.message = bodies.MessageText;
        posts.push_back(request.toJson());
    }
    const std::string url = localGateway().messageUrl(sendHTTP).toStdString();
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

// For reference: what a fresh connection per request would cost.
void BM_CurlFreshConnectionPerRequest(benchmark::State& state)
{
    const std::string url = localGateway().messageUrl(sendHTTP).toStdString();
    const QByteArray body = GatewayRequest{}.toJson();
    std::string answer;
    for (auto _ : state) {
        for (int i = 0; i < kRecipients; ++i) {
            CURL* curl = curl_easy_init();
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXY, "");
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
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
                  {QStringLiteral("--data"), data.path(), QStringLiteral("--balance"),
                   QStringLiteral("100000000.00"), QStringLiteral("--price"), QStringLiteral("0.01")});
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
    const double client = reporter.means["BM_ClientJob"];
    const double fresh = reporter.means["BM_CurlFreshConnectionPerRequest"];
    if (floor > 0 && fresh > 0)
        std::printf("\nfresh connection per request: %.3f ms, %.2fx the floor", fresh / kRecipients,
                    fresh / floor);
    if (floor > 0 && client > 0)
        std::printf("\nper request: client %.3f ms, floor %.3f ms; ratio client/floor = %.2f (target <= 1.5)\n",
                    client / kRecipients, floor / kRecipients, client / floor);

    gateway.terminate();
    gateway.waitForFinished(5000);
    return 0;
}
