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
    // Why the configured host cannot be used (German, for log and status);
    // empty when it can. Such endpoints lead nowhere: nothing may be sent.
    QString problem;

    bool usable() const { return problem.isEmpty(); }

    // `host` may carry a port ("127.0.0.1:8443"), which then serves both
    // schemes unless `http_port`/`https_port` name their own. Only a missing
    // `host` means the maker's host; a test set-up with a mistyped one must
    // never reach the real gateway with the real key.
    static GatewayEndpoints fromKonfig(const KonfigIni& konfig);

    QString messageUrl(Transport transport) const;
    QString updateUrl() const;
};
