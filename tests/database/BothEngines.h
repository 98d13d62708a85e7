#pragma once

#include "common/PrivatePostgres.h"
#include "database/DatabaseTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

enum class Engine { Sqlite, Postgres };

// A database test that runs once on the embedded file and once on a private
// PostgreSQL server (skipped, with the reason, where there is none).
class BothEnginesFixture : public DatabaseFixture, public ::testing::WithParamInterface<Engine>
{
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<PrivatePostgres>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    // The program's database on this run's engine, initialized and open;
    // skips the test where there is no server.
    void startDatabase()
    {
        if (GetParam() == Engine::Postgres) {
            if (!s_server->isRunning())
                GTEST_SKIP() << "kein PostgreSQL-Server: " << s_server->problem().toStdString();
            m_server = s_server->createDatabase();
            ASSERT_TRUE(start().initializeServer(*m_server)) << m_database->lastError().toStdString();
        } else {
            ASSERT_TRUE(start().initialize(QString())) << m_database->lastError().toStdString();
        }
        ASSERT_TRUE(m_database->open()) << m_database->lastError().toStdString();
    }

    // Another workstation (or program) on the same database, initialized.
    std::unique_ptr<Database> otherWorkstation(RecordingPrompts& prompts)
    {
        auto other = std::make_unique<Database>(paths(), LogSink(), prompts);
        const bool started = m_server ? other->initializeServer(*m_server) : other->initialize(QString());
        EXPECT_TRUE(started) << other->lastError().toStdString();
        return other;
    }

    std::optional<DatabaseServer> m_server;

public:
    static std::string engineName(const ::testing::TestParamInfo<Engine>& engine)
    {
        return engine.param == Engine::Sqlite ? "Sqlite" : "Postgres";
    }

protected:
    static inline std::unique_ptr<PrivatePostgres> s_server;
};

#define TAVRIN_ON_BOTH_ENGINES(fixture)                                                                                \
    INSTANTIATE_TEST_SUITE_P(Engines, fixture, ::testing::Values(Engine::Sqlite, Engine::Postgres),                    \
                             &BothEnginesFixture::engineName)
