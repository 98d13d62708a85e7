/*
 * Checks that GatewayOptions::fromKonfig takes the gateway host, CA file, proxy and debug level
 * from a KonfigIni and the download folder from AppPaths, while the transfer time-outs stay fixed.
 * With an empty KonfigIni it falls back to the default HTTPS host, no proxy, no CA file and debug
 * level 0.
 */
#include "gateway/GatewayOptions.h"

#include "base/AppPaths.h"
#include "base/KonfigIni.h"

#include <gtest/gtest.h>

TEST(GatewayOptions, fromKonfigTakesGatewayProxyCaFileAndDebugLevel)
{
    KonfigIni konfig;
    konfig.gatewayHost = QStringLiteral("127.0.0.1:8443");
    konfig.gatewayCaFile = QStringLiteral("/etc/tavrin/ca.pem");
    konfig.proxyServer = QStringLiteral("proxy.local");
    konfig.proxyPort = 3128;
    konfig.proxyUsername = QStringLiteral("bob");
    konfig.proxyPassword = QStringLiteral("s3cr3t!");
    konfig.debugLevel = 3;
    konfig.testTimeout = 90;
    AppPaths paths;
    paths.programDir = QStringLiteral("/opt/tavrin");

    const GatewayOptions options = GatewayOptions::fromKonfig(konfig, paths);
    // No separate ports are set, so the port written in the host string appears in both the HTTPS
    // update URL and the plain HTTP message URL.
    EXPECT_EQ(options.endpoints.updateUrl(), QStringLiteral("https://127.0.0.1:8443/api/update/"));
    EXPECT_EQ(options.endpoints.messageUrl(Transport::Http), QStringLiteral("http://127.0.0.1:8443/api/message/"));
    EXPECT_EQ(options.caFile, QStringLiteral("/etc/tavrin/ca.pem"));
    EXPECT_EQ(options.proxy.server, QStringLiteral("proxy.local"));
    EXPECT_EQ(options.proxy.port, 3128);
    EXPECT_EQ(options.proxy.username, QStringLiteral("bob"));
    EXPECT_EQ(options.proxy.password, QStringLiteral("s3cr3t!"));
    EXPECT_TRUE(options.proxy.enabled());
    // The download folder comes from AppPaths::tempDir for this program folder, not from any
    // KonfigIni value.
    EXPECT_EQ(options.downloadDir, paths.tempDir());
    EXPECT_EQ(options.debugLevel, 3);
    // konfig.ini's timeout never changed the transfers, and still does not.
    EXPECT_EQ(options.timeouts.connectMs, 5000);
    EXPECT_EQ(options.timeouts.responseMs, 5000);
    EXPECT_EQ(options.timeouts.downloadIdleMs, 60000);
}

TEST(GatewayOptions, emptyKonfigGivesTheMakersHostNoProxyAndNoDebugLines)
{
    AppPaths paths;
    paths.programDir = QStringLiteral("/opt/tavrin");
    const GatewayOptions options = GatewayOptions::fromKonfig(KonfigIni(), paths);
    EXPECT_EQ(options.endpoints.messageUrl(Transport::Https), QStringLiteral("https://api.tavrin.de/api/message/"));
    EXPECT_FALSE(options.proxy.enabled());
    EXPECT_TRUE(options.caFile.isEmpty());
    // With nothing else set, the temp folder is the program folder plus "/temp".
    EXPECT_EQ(options.downloadDir, QStringLiteral("/opt/tavrin/temp"));
    EXPECT_EQ(options.debugLevel, 0);
}
