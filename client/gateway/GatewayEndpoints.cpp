/*
 * Turns the konfig.ini gateway settings into a host and two ports, and builds the endpoint URLs
 * from them. fromKonfig starts from the built-in host and the default ports and checks any
 * configured host. If that host cannot be used, it records a problem rather than falling back.
 */
#include "gateway/GatewayEndpoints.h"

#include "base/KonfigIni.h"

#include <QUrl>

namespace {

QString url(const QString& scheme, const QString& host, int port, int defaultPort, const QString& path)
{
    QUrl result;
    result.setScheme(scheme);
    result.setHost(host);
    if (port != defaultPort)
        result.setPort(port);
    result.setPath(path);
    return result.toString(QUrl::FullyEncoded);
}

} // namespace

GatewayEndpoints GatewayEndpoints::fromKonfig(const KonfigIni& konfig)
{
    GatewayEndpoints endpoints;
    if (konfig.gatewayHost) {
        const QString configured = konfig.gatewayHost->trimmed();
        // Parse "host[:port]" (also "[::1]:port") the way a URL authority is.
        const QUrl authority(QStringLiteral("http://") + configured, QUrl::StrictMode);
        // An empty host, a path, credentials, a query or a fragment makes the setting unusable,
        // e.g. "host/x" or "user@host".
        if (!configured.isEmpty() && authority.isValid() && !authority.host().isEmpty() && authority.path().isEmpty()
            && authority.userInfo().isEmpty() && !authority.hasQuery() && !authority.hasFragment()) {
            endpoints.host = authority.host();
            if (authority.port() > 0) {
                endpoints.httpPort = authority.port();
                endpoints.httpsPort = authority.port();
            }
        } else {
            // The host is cleared, so no URL can carry the rejected value.
            endpoints.host.clear();
            endpoints.problem = QStringLiteral("Gateway-Host in konfig.ini ungültig: [%1]").arg(*konfig.gatewayHost);
        }
    }
    // Explicit ports override a port given with the host, for each scheme on its own.
    if (konfig.gatewayHttpPort > 0)
        endpoints.httpPort = konfig.gatewayHttpPort;
    if (konfig.gatewayHttpsPort > 0)
        endpoints.httpsPort = konfig.gatewayHttpsPort;
    return endpoints;
}

QString GatewayEndpoints::messageUrl(Transport transport) const
{
    if (transport == Transport::Https)
        return url(QStringLiteral("https"), host, httpsPort, 443, QStringLiteral("/api/message/"));
    return url(QStringLiteral("http"), host, httpPort, 80, QStringLiteral("/api/message/"));
}

QString GatewayEndpoints::updateUrl() const
{
    return url(QStringLiteral("https"), host, httpsPort, 443, QStringLiteral("/api/update/"));
}
