/*
 * Runs the database layer against a private PostgreSQL server shared by the whole suite. It covers
 * what only a server setup has: several workstations starting at once, transactions, a second
 * reader connection on another thread, and a server that stops and starts again. The fixture's
 * s_server hands out a fresh database per test and skips the test when no server runs. ServerPause
 * stops that server for part of a test and starts it again on scope exit, so later tests still
 * find it.
 */
#include "database/OwnContactStore.h"
#include "database/ServerFixture.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// What only a shared server has: several workstations at once.
class ServerDatabaseTest : public ServerFixture
{
};

// Stops the suite's server for a while; it runs again afterwards whatever
// the test found.
class ServerPause
{
public:
    // Stops the server right away. stopped() tells the test whether that worked, because a failed
    // stop would make the rest of the test meaningless.
    explicit ServerPause(PrivatePostgres& server)
        : m_server(server)
    {
        m_stopped = m_server.stop();
    }
    // Resuming in the destructor restarts the server even when an ASSERT leaves the test early.
    ~ServerPause() { resume(); }
    bool stopped() const { return m_stopped; }
    // Starts the server only when it is not running, so an explicit resume() followed by the
    // destructor starts it at most once.
    bool resume() { return m_server.isRunning() || m_server.start(); }

private:
    PrivatePostgres& m_server;
    bool m_stopped = false;
};

TEST_F(ServerDatabaseTest, workstationsStartingTogetherOnAnEmptyDatabaseEndWithOneSchema)
{
    const DatabaseServer server = s_server->createDatabase();
    constexpr int kWorkstations = 3;
    // The latch holds every thread until all three have built their Database, so their
    // initializeServer calls overlap on the same empty database.
    std::latch ready(kWorkstations);
    // Each thread writes only its own slot, and the slots are read after join(), so no locking is
    // needed.
    bool started[kWorkstations] = {};
    QStringList errors[kWorkstations];
    std::vector<std::thread> workstations;
    for (int i = 0; i < kWorkstations; ++i) {
        workstations.emplace_back([&, i] {
            RecordingPrompts prompts;
            Database database(paths(), {}, prompts);
            ready.arrive_and_wait();
            started[i] = database.initializeServer(server) && database.open();
            errors[i] = prompts.errors;
            // The error text is added only on failure, so a failing workstation shows its reason
            // in the output.
            if (!started[i])
                errors[i] << database.lastError();
        });
    }
    for (std::thread& workstation : workstations)
        workstation.join();
    for (int i = 0; i < kWorkstations; ++i) {
        EXPECT_TRUE(started[i]) << i;
        EXPECT_TRUE(errors[i].isEmpty()) << errors[i].join(u'\n').toStdString();
    }

    // A fourth start reads the result: one set of version rows and one default folder, not three.
    ASSERT_TRUE(start().initializeServer(server));
    FileProbe probe(*m_database);
    EXPECT_EQ(probe.rows(u"SELECT TABLENAME, VERSION FROM tabellenversion ORDER BY TABLENAME"_s),
              (QStringList {u"gruppen|2"_s, u"kontakte|2"_s, u"textbaustein|1"_s, u"verteilerliste|1"_s,
                            u"verteilerlistedaten|1"_s}));
    EXPECT_EQ(probe.rows(u"SELECT ID, groupname FROM gruppen"_s), QStringList {u"1|Kontakte"_s});
    // The counter goes on behind the default folder.
    EXPECT_EQ(probe.exec(u"INSERT INTO gruppen (groupname) VALUES (\"Kunden\")"_s), QString());
    // The new folder gets ID 2, so the key counter continues after the default folder's ID 1
    // instead of starting over at 1.
    EXPECT_EQ(probe.rows(u"SELECT ID FROM gruppen WHERE groupname = 'Kunden'"_s), QStringList {u"2"_s});
}

TEST_F(ServerDatabaseTest, aSaveOfSeveralRowsLandsWholeOrNotAtAll)
{
    ASSERT_TRUE(start().initializeServer(s_server->createDatabase()));
    ASSERT_TRUE(m_database->open());
    OwnContactStore store(m_database->connection());
    QList<OwnContactRecord> contacts(3);
    contacts[0].lastName = u"Adler"_s;
    contacts[1].lastName = u"Böhm"_s;
    contacts[2].lastName = QString(61, u'x'); // longer than its column
    QString error;
    // transaction returns false when insertAll fails on the third row, and a count of 0 shows the
    // first two inserts were rolled back with it.
    EXPECT_FALSE(m_database->connection().transaction([&] { return store.insertAll(contacts, 1); }, &error));
    EXPECT_EQ(store.count(), 0);

    // Without the oversized row, the two remaining names go in and stay.
    contacts.removeLast();
    ASSERT_TRUE(m_database->connection().transaction([&] { return store.insertAll(contacts, 1); }, &error))
        << error.toStdString();
    EXPECT_EQ(store.count(), 2);
}

TEST_F(ServerDatabaseTest, theSecondReaderKeepsItsLoginWhileTheServerAnswersAndLogsInAgainAfterwards)
{
    ASSERT_TRUE(start().initializeServer(s_server->createDatabase()));
    ASSERT_TRUE(m_database->open());
    // Runs one read through readAlongside and returns the server process id of the second
    // connection it was given, which identifies that login.
    const auto readerSession = [this] {
        QString pid;
        bool onOtherThread = false;
        const std::thread::id caller = std::this_thread::get_id();
        m_database->readAlongside(
            [&](DatabaseConnection* second) {
                // The read callback must run on a thread other than the caller's. When no second
                // connection is given, pid stays empty and the test fails on it.
                onOtherThread = std::this_thread::get_id() != caller;
                QVariant value;
                if (second && second->execNative(u"SELECT pg_backend_pid()"_s, &value))
                    pid = value.toString();
            },
            [] {});
        EXPECT_TRUE(onOtherThread);
        return pid;
    };
    const QString first = readerSession();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(readerSession(), first) << "no new login for every read";
    // The main connection stays writable while a second reader exists.
    EXPECT_FALSE(m_database->connection().isReadOnly());

    // The server ends that session (a restart, an administrator): the next
    // read logs in again instead of failing.
    ASSERT_TRUE(m_database->connection().execNative(u"SELECT pg_terminate_backend(%1)"_s.arg(first)));
    // After pg_terminate_backend ends the reader's session, the next read gets a new backend pid
    // instead of an empty one.
    const QString next = readerSession();
    EXPECT_FALSE(next.isEmpty());
    EXPECT_NE(next, first);
}

TEST_F(ServerDatabaseTest, aServerThatGoesAwayIsNamedWithItsCauseAndUsedAgainWhenItIsBack)
{
    ASSERT_TRUE(start().initializeServer(s_server->createDatabase()));
    QList<bool> changes;
    // Records each availability change in order, so a run of failed opens must show up as one
    // false and a reconnect as one true.
    m_database->setAvailabilityHandler([&changes](bool available) { changes << available; });
    ASSERT_TRUE(m_database->open());
    OwnContactStore store(m_database->connection());
    // One row stored before the pause is counted again afterwards, which shows the same database
    // is used after the restart.
    ASSERT_TRUE(m_database->connection().transaction([&] { return store.insertAll({OwnContactRecord()}, 1); }));

    ServerPause pause(*s_server);
    ASSERT_TRUE(pause.stopped()) << s_server->problem().toStdString();
    EXPECT_FALSE(m_database->open());
    // The Refused sentence built by ServerFailure, with the local address and the suite server's
    // port.
    EXPECT_EQ(m_database->lastError(), u"Der Datenbankserver 127.0.0.1:%1 nimmt keine Verbindungen an. Läuft der "
                                       u"Datenbankdienst, und stimmt der Port?"_s.arg(s_server->port()));
    EXPECT_FALSE(m_database->open()) << "every use tries again";
    EXPECT_EQ(changes, QList<bool> {false});

    ASSERT_TRUE(pause.resume()) << s_server->problem().toStdString();
    ASSERT_TRUE(m_database->open()) << m_database->lastError().toStdString();
    EXPECT_EQ(changes, (QList<bool> {false, true}));
    EXPECT_EQ(store.count(), 1);
}

TEST_F(ServerDatabaseTest, aServerDownAtTheStartIsTriedAgainWithItsTableCheckAtTheNextUse)
{
    const DatabaseServer server = s_server->createDatabase();
    ServerPause pause(*s_server);
    ASSERT_TRUE(pause.stopped()) << s_server->problem().toStdString();
    // Starting while the server is down fails, and lastError names the server's address as the
    // failure sentences do.
    EXPECT_FALSE(start().initializeServer(server));
    EXPECT_TRUE(m_database->lastError().startsWith(u"Der Datenbankserver 127.0.0.1:%1 "_s.arg(s_server->port())))
        << m_database->lastError().toStdString();
    EXPECT_FALSE(m_database->isAvailable());
    EXPECT_FALSE(m_database->open());
    EXPECT_TRUE(logLines().last().contains(u"nicht erreichbar"_s)) << "the driver's own words go to the log";

    ASSERT_TRUE(pause.resume()) << s_server->problem().toStdString();
    // The first open after the restart also runs the table check the failed start never reached,
    // as the version table's rows show.
    ASSERT_TRUE(m_database->open()) << m_database->lastError().toStdString();
    EXPECT_TRUE(m_database->isAvailable());
    EXPECT_EQ(FileProbe(*m_database).rows(u"SELECT TABLENAME FROM tabellenversion ORDER BY TABLENAME"_s),
              (QStringList {u"gruppen"_s, u"kontakte"_s, u"textbaustein"_s, u"verteilerliste"_s,
                            u"verteilerlistedaten"_s}));
}

} // namespace
