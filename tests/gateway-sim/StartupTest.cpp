/*
 * Checks how gateway-sim ends when it cannot start. A broken offers manifest, a bad command line
 * or a port already in use each make it exit with code 2 and write a message to standard error.
 * SIGTERM and SIGINT after a good start end it with code 0. Each case runs its own SimProcess;
 * start() is expected to fail without a listening line, and waitForExit returns the code.
 */
#include "common/TestFiles.h"
#include "gateway/SimProcess.h"
#include "gateway/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

TEST(GatewaySimStartup, brokenManifest_exitsWithTwo)
{
    const struct
    {
        const char* name;
        std::optional<QByteArray> manifest; // nothing: no offers.json at all
    } cases[] = {
        {"no manifest", std::nullopt},
        {"not JSON", "[{\"filename\":"},
        {"object instead of list", R"({"filename":"tavrinsms","version":"1.0.0.2","file":"a.zip"})"},
        {"entry not an object", R"([42])"},
        {"no filename", R"([{"version":"1.0.0.2","file":"a.zip"}])"},
        {"three-part version", R"([{"filename":"tavrinsms","version":"1.0.2","file":"a.zip"}])"},
        {"version a number", R"([{"filename":"tavrinsms","version":1,"file":"a.zip"}])"},
        {"missing file", R"([{"filename":"tavrinsms","version":"1.0.0.2","file":"missing.zip"}])"},
        {"file outside", R"([{"filename":"tavrinsms","version":"1.0.0.2","file":"../a.zip"}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QDir root(dir.path());
        ASSERT_TRUE(root.mkdir(QStringLiteral("offers")));
        // Every case has an a.zip inside offers and one beside it, so "file outside" names a real
        // file and fails only because it leaves the offers folder.
        ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("a.zip")), "outside"));
        ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("offers/a.zip")), "package"));
        if (c.manifest) {
            ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("offers/offers.json")), *c.manifest));
        }

        // The offers folder is passed with --offers, and the data folder is a path under the
        // temporary root.
        SimProcess sim(root.filePath(QStringLiteral("data")),
                       {QStringLiteral("--offers"), root.filePath(QStringLiteral("offers"))});
        EXPECT_FALSE(sim.start()) << sim.listeningLine().toStdString();
        EXPECT_EQ(sim.waitForExit(), 2);
        // Every manifest failure mentions offers on standard error.
        EXPECT_TRUE(sim.standardError().contains("offers")) << sim.standardError().toStdString();
    }
}

TEST(GatewaySimStartup, badCommandLine_exitsWithTwo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString notACert = dir.filePath(QStringLiteral("cert.pem"));
    // A readable file that is not a certificate, used as the certificate and, in one case, also as
    // the key.
    ASSERT_TRUE(writeFile(notACert, "not a certificate"));
    const struct
    {
        const char* name;
        QString dataDir;
        QStringList arguments;
    } cases[] = {
        {"no data folder", QString(), {}},
        {"port out of range", data, {QStringLiteral("--port"), QStringLiteral("70000")}},
        {"port not a number", data, {QStringLiteral("--port"), QStringLiteral("http")}},
        {"negative balance", data, {QStringLiteral("--balance"), QStringLiteral("-1.00")}},
        {"price with three places", data, {QStringLiteral("--price"), QStringLiteral("0.095")}},
        {"slow without delay", data, {QStringLiteral("--slow"), QStringLiteral("0171")}},
        {"status out of range", data, {QStringLiteral("--status"), QStringLiteral("0171:99")}},
        {"certificate without key", data, {QStringLiteral("--cert"), notACert}},
        {"HTTPS port without certificate", data, {QStringLiteral("--https-port"), QStringLiteral("0")}},
        {"unreadable certificate", data, {QStringLiteral("--cert"), notACert, QStringLiteral("--key"), notACert}},
        {"unknown option", data, {QStringLiteral("--verbose")}},
        {"stray argument", data, {QStringLiteral("extra")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case passes an empty data folder, which the simulator rejects.
        SimProcess sim(c.dataDir, c.arguments);
        EXPECT_FALSE(sim.start()) << sim.listeningLine().toStdString();
        EXPECT_EQ(sim.waitForExit(), 2);
        // Every command line error starts with the program's name prefix.
        EXPECT_TRUE(sim.standardError().startsWith("gateway-sim: ")) << sim.standardError().toStdString();
    }
}

TEST(GatewaySimStartup, portInUse_exitsWithTwo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The first simulator picks a free port; the second is told to use that same port and must
    // fail to bind.
    SimProcess first(dir.filePath(QStringLiteral("first")), {});
    ASSERT_TRUE(first.start());
    SimProcess second(dir.filePath(QStringLiteral("second")),
                      {QStringLiteral("--port"), QString::number(first.httpPort())});
    EXPECT_FALSE(second.start()) << second.listeningLine().toStdString();
    EXPECT_EQ(second.waitForExit(), 2);
    // The first simulator is unaffected by the failed second one and still stops cleanly.
    EXPECT_EQ(first.stop(), 0);
}

TEST(GatewaySimStartup, stopSignals_endWithExitZero)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Each signal gets a fresh simulator in the same folder.
        SimProcess sim(dir.path(), {});
        ASSERT_TRUE(sim.start());
        EXPECT_GT(sim.httpPort(), 0);
        // With no HTTPS options the listening line reports https=0.
        EXPECT_EQ(sim.listeningLine(), "listening http=" + QByteArray::number(sim.httpPort()) + " https=0");
        EXPECT_EQ(sim.stop(signal), 0) << sim.standardError().toStdString();
    }
}
