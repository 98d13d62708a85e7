/*
 * Runs gateway-sim as a child process for each test, listening on HTTP and HTTPS, and gives tests
 * an httplib client for either scheme. SetUpTestSuite makes one set of certificates that every
 * test in the suite shares. startSim adds the HTTPS options and certificate paths to the test's
 * own arguments, and TearDown expects the simulator to stop with exit code 0. Tests must call
 * startSim before post or get, because client reads both ports from the running simulator.
 */
#pragma once

#include "gateway/SimProcess.h"
#include "gateway/TestCertificates.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

// Starts gateway-sim with HTTP and HTTPS for a test and stops it afterwards,
// expecting a clean exit. The certificates are made once per test suite.
class GatewaySimFixture : public ::testing::Test
{
protected:
    enum class Scheme { Http, Https };

    // If the folder or the certificates cannot be made, s_certsReady stays false and every
    // startSim in the suite returns false at once.
    static void SetUpTestSuite()
    {
        s_certDir = std::make_unique<QTemporaryDir>();
        if (s_certDir->isValid())
            s_certs = TestCertificates::generate(s_certDir->path());
        s_certsReady = s_certDir->isValid() && s_certs.ok();
        if (!s_certsReady)
            ADD_FAILURE() << "no test certificates: " << s_certs.error.toStdString();
    }

    // Resetting the folder deletes the certificate files after the last test.
    static void TearDownTestSuite() { s_certDir.reset(); }

    void TearDown() override
    {
        if (m_sim) {
            EXPECT_EQ(m_sim->stop(), 0) << m_sim->standardError().toStdString();
        }
    }

    // Fails the test (and returns false) when the simulator does not come up.
    bool startSim(QStringList arguments)
    {
        if (!s_certsReady || !m_dataDir.isValid())
            return false;
        // HTTPS port 0 lets the simulator pick a free port, read back later through httpsPort().
        arguments << QStringLiteral("--https-port") << QStringLiteral("0") << QStringLiteral("--cert")
                  << s_certs.certFile << QStringLiteral("--key") << s_certs.keyFile;
        m_sim = std::make_unique<SimProcess>(m_dataDir.path(), arguments);
        const bool started = m_sim->start();
        EXPECT_TRUE(started) << m_sim->standardError().toStdString();
        return started;
    }

    std::unique_ptr<httplib::ClientImpl> client(Scheme scheme) const
    {
        if (scheme == Scheme::Http)
            return std::make_unique<httplib::ClientImpl>("127.0.0.1", m_sim->httpPort());
        // The HTTPS client trusts only the test CA and verifies the server certificate against it.
        auto ssl = std::make_unique<httplib::SSLClient>("127.0.0.1", m_sim->httpsPort());
        ssl->set_ca_cert_path(s_certs.caFile.toStdString().c_str());
        ssl->enable_server_certificate_verification(true);
        return ssl;
    }

    httplib::Result post(const std::string& path, const std::string& body, Scheme scheme = Scheme::Http) const
    {
        // Each request builds a new client, so no connection is reused between calls.
        return client(scheme)->Post(path.c_str(), body, "application/json");
    }

    httplib::Result get(const std::string& path, Scheme scheme = Scheme::Http) const
    {
        return client(scheme)->Get(path.c_str());
    }

    QTemporaryDir m_dataDir;
    // Null until startSim runs; TearDown only stops a simulator that was created.
    std::unique_ptr<SimProcess> m_sim;

    static inline std::unique_ptr<QTemporaryDir> s_certDir;
    static inline TestCertificates s_certs;
    static inline bool s_certsReady = false;
};
