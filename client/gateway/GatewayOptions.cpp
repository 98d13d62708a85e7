#include "gateway/GatewayOptions.h"

#include "base/AppPaths.h"
#include "base/KonfigIni.h"

GatewayOptions GatewayOptions::fromKonfig(const KonfigIni& konfig, const AppPaths& paths)
{
    GatewayOptions options;
    options.endpoints = GatewayEndpoints::fromKonfig(konfig);
    options.proxy = {konfig.ini_proxy_server, konfig.ini_proxy_port, konfig.ini_proxy_username,
                     konfig.ini_proxy_password};
    options.caFile = konfig.ini_gateway_cafile;
    options.downloadDir = paths.tempDir();
    options.debugLevel = konfig.ini_debuglevel;
    return options;
}
