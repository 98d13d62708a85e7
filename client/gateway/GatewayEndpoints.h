#pragma once

#include "gateway/Transport.h"

#include <QString>

struct KonfigIni;

// Where the gateway's two endpoints are: the message endpoint by HTTP or
// HTTPS, the update endpoint always by HTTPS, both on one host.
struct GatewayEndpoints
{
    static constexpr char16_t kDefaultHost[] = u"api.tavrin.de";

    QString host = QString::fromUtf16(kDefaultHost);
    int httpPort = 80;
    int httpsPort = 443;

    // `host` may carry a port ("127.0.0.1:8443"), which then serves both
    // schemes unless `http_port`/`https_port` name their own.
    static GatewayEndpoints fromKonfig(const KonfigIni& konfig);

    QString messageUrl(Transport transport) const;
    QString updateUrl() const;
};
