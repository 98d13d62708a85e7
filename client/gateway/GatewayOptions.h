#pragma once

#include "gateway/GatewayEndpoints.h"
#include "gateway/ProxySettings.h"
#include "gateway/TransferTimeouts.h"

#include <QString>

struct AppPaths;
struct KonfigIni;

// How the gateway client reaches the gateway and where it stores downloads;
// fixed for the program run, apart from a proxy password typed at the prompt.
struct GatewayOptions
{
    GatewayEndpoints endpoints;
    ProxySettings proxy;
    QString caFile;      // extra CA certificates (PEM) besides the platform's
    QString downloadDir; // where offered files are downloaded to
    TransferTimeouts timeouts;
    int debugLevel = 0; // above 0, 1 and 2 the client logs more of each request

    // The window and the command line take their options from here alone:
    // gateway host, CA file, proxy and debug level from konfig.ini, temp/ of
    // the program folder for downloads. konfig.ini's `timeout` does not touch
    // the transfer time-outs.
    static GatewayOptions fromKonfig(const KonfigIni& konfig, const AppPaths& paths);
};
