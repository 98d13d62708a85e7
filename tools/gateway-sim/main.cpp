// gateway-sim: a local stand-in for the maker's SMS/fax gateway.
//
//   gateway-sim --data DIR [--port N] [--https-port N --cert FILE --key FILE]
//               [--balance 100.00] [--price 0.09] [--offers DIR]
//               [--invalid-key KEY]...    refuse with "invalid apikey / userdata"
//               [--no-credit-key KEY]...  refuse with "no credit"
//               [--invalid-key-number NR]...  refuse with "invalid apikey / userdata" for NR
//               [--no-credit-number NR]...    refuse with "no credit" for NR
//               [--invalid-number NR]...  refuse with "invalid data"
//               [--unknown-number NR]...  refuse with "invalid data / unknown"
//               [--slow NR:MS]...         wait MS ms before answering for NR
//               [--garbage NR]...         answer 200 with a body that is not JSON
//               [--status NR:CODE]...     answer with that status (200-599), no JSON
//               [--close NR]...           close the connection without an answer
//
// Listens on 127.0.0.1 only; port 0 (the default) takes a free port. HTTPS
// runs when --cert and --key (PEM) are given. Once listening it prints one
// line "listening http=<port> https=<port>" (https=0 without HTTPS).
//
// Endpoints, on both servers:
//   POST /api/message/  {"success":true,"balance":99.91} (plus "files" when
//                       there are offers), or {"success":false,"errortext":...,
//                       "balance":...}; a body that is no request object gets
//                       {"error":true,"success":false,"errortext":"invalid data / unknown"}.
//                       "donotsend":"1" succeeds without charging.
//   POST /api/update/   {"success":true,"files":[{"filename","name","version","url","hash"}]}
//                       for every offer newer than the version the request lists.
//   GET  /download/NAME a file of the offers folder.
// The --slow/--garbage/--status/--close faults are chosen by the request's "dnr".
//
// DIR/requests.jsonl receives every request body, one line each.
// The offers folder holds offers.json, e.g.
//   [{"filename":"tavrinsms","version":"1.0.0.2","file":"TavrinSMS.zip"}]
// and the files it names; the "hash" offered is their SHA-256 in hex.
//
// Exit codes: 0 after SIGTERM or SIGINT, 2 for a bad command line or a
// start-up failure (unreadable manifest, port taken, bad certificate), 1 when
// a server stops by itself.

#include "GatewaySimulator.h"
#include "OfferCatalog.h"
#include "RequestRecorder.h"
#include "SimConfig.h"

#include <QDir>
#include <QStringList>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

int startupError(const QString& message)
{
    std::fprintf(stderr, "gateway-sim: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Blocked before any thread exists, so that every server thread inherits
    // the mask and only the sigwait below receives the stop signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer must not end the simulator.
    std::signal(SIGPIPE, SIG_IGN);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const std::optional<SimConfig> config = SimConfig::fromArguments(arguments, error);
    if (!config) {
        std::fprintf(stderr, "gateway-sim: %s\n%s", qPrintable(error), SimConfig::usage());
        return 2;
    }

    OfferCatalog offers;
    if (!config->offersDir.isEmpty() && !offers.load(config->offersDir, error))
        return startupError(error);

    if (!QDir().mkpath(config->dataDir))
        return startupError(QStringLiteral("cannot create %1").arg(config->dataDir));
    RequestRecorder recorder;
    if (!recorder.open(QDir(config->dataDir).filePath(QStringLiteral("requests.jsonl")), error))
        return startupError(error);

    GatewaySimulator simulator(*config, offers, recorder);
    if (!simulator.bind(error))
        return startupError(error);

    static std::atomic<bool> serverFailed = false;
    simulator.start([] {
        serverFailed = true;
        ::kill(::getpid(), SIGTERM);
    });
    std::printf("listening http=%d https=%d\n", simulator.httpPort(), simulator.httpsPort());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    simulator.stop();
    return serverFailed ? 1 : 0;
}
