/*
 * Gathers the client's options from konfig.ini and the program paths and leaves the transfer
 * time-outs at their defaults.
 */
#include "gateway/GatewayOptions.h"

#include "base/AppPaths.h"
#include "base/KonfigIni.h"

GatewayOptions GatewayOptions::fromKonfig(const KonfigIni& konfig, const AppPaths& paths)
{
    GatewayOptions options;
    options.endpoints = GatewayEndpoints::fromKonfig(konfig);
    options.proxy = {konfig.proxyServer, konfig.proxyPort, konfig.proxyUsername, konfig.proxyPassword};
    options.caFile = konfig.gatewayCaFile;
    options.downloadDir = paths.tempDir();
    options.debugLevel = konfig.debugLevel;
    return options;
}
