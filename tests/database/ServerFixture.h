#pragma once

#include "common/PrivatePostgres.h"
#include "database/DatabaseTestKit.h"

#include <gtest/gtest.h>

#include <memory>

// A database test with a private PostgreSQL server for the whole suite;
// each test skips, with the reason, where there is none.
class ServerFixture : public DatabaseFixture
{
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<PrivatePostgres>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (!s_server->isRunning())
            GTEST_SKIP() << "kein PostgreSQL-Server: " << s_server->problem().toStdString();
    }

    static inline std::unique_ptr<PrivatePostgres> s_server;
};
