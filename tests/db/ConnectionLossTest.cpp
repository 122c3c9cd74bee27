// A lost connection told apart from a refused statement, and a server that went silent found by
// the connection's watch.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/QtPrinters.h"
#include "core/texts/UserTexts.h"
#include "db/ConnectionLoss.h"
#include "db/ConnectionWatch.h"
#include "db/QtBackend.h"
#include "db/firebird/CreateDatabase.h"
#include "db/firebird/FbStatus.h"
#include "db/sql/Connection.h"
#include "support/FirebirdFixture.h"
#include "support/TcpRelay.h"

namespace qv::db {
namespace {

using std::chrono::milliseconds;

// losesConnection decides, for each kind, from the native code and the text. Communication
// failures count as lost, while missing objects, deadlocks and cancels do not.
TEST(ConnectionLoss, QtDriversErrorsByCodeAndText) {
    struct Case {
        DatabaseKind kind;
        QString nativeCode, text;
        bool lost;
    };
    const Case cases[] = {
        {DatabaseKind::Oracle, "3113", "ORA-03113: end-of-file on communication channel", true},
        {DatabaseKind::Oracle, "", "ORA-03114: not connected to ORACLE", true},
        {DatabaseKind::Oracle, "3135", "ORA-03135: connection lost contact", true},
        {DatabaseKind::Oracle, "", "ORA-12152: TNS:unable to send break message", true},
        {DatabaseKind::Oracle, "942", "ORA-00942: table or view does not exist", false},
        {DatabaseKind::Oracle, "1013", "ORA-01013: user requested cancel of current operation",
         false},
        // A number inside another code or a value is no code.
        {DatabaseKind::Oracle, "1", "ORA-00001: unique constraint (X.ORA-031135) violated", false},
        {DatabaseKind::SqlServer, "08S01",
         "[Microsoft][ODBC Driver 18 for SQL Server]Communication link failure", true},
        {DatabaseKind::SqlServer, "10054",
         "[Microsoft][ODBC Driver 18 for SQL Server]TCP Provider: An existing connection was "
         "forcibly closed by the remote host.",
         true},
        {DatabaseKind::SqlServer, "08001", "[Microsoft][ODBC Driver 18]Login timeout expired",
         true},
        {DatabaseKind::SqlServer, "208", "Invalid object name 'ABC_X'.", false},
        {DatabaseKind::SqlServer, "1205", "Transaction (Process ID 52) was deadlocked", false},
        {DatabaseKind::Db2, "-30081",
         "[IBM][CLI Driver] SQL30081N  A communication error has been detected. "
         "Communication protocol being used: \"TCP/IP\".  SQLSTATE=08001",
         true},
        {DatabaseKind::Db2, "", "[IBM][CLI Driver] CLI0106E  Connection is closed. SQLSTATE=08003",
         true},
        {DatabaseKind::Db2, "-1224", "SQL1224N  The database manager is not able to accept", true},
        {DatabaseKind::Db2, "-204", "SQL0204N  \"QTV.ABC_X\" is an undefined name.  SQLSTATE=42704",
         false},
        {DatabaseKind::Db2, "-911",
         "SQL0911N  The current transaction has been rolled back "
         "because of a deadlock or timeout.  SQLSTATE=40001",
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(losesConnection(c.kind, c.nativeCode, c.text), c.lost) << c.text.toStdString();
}

TEST(ConnectionLoss, FirebirdStatusVectorsByTheirCodes) {
    // The host string is static so that its address, stored in the status vectors below, stays
    // valid for every case.
    static const char kHost[] = "127.0.0.1";
    struct Case {
        std::vector<ISC_STATUS> status;
        bool lost;
    };
    // In a status vector, a string argument is a pointer stored as an ISC_STATUS value.
    const auto text = reinterpret_cast<ISC_STATUS>(kHost);
    // Each entry is an argument kind followed by its value, and isc_arg_cstring carries a length
    // and then a pointer. Network, shutdown and lost-connection codes count as lost; SQL, lock,
    // deadlock and cancel codes do not.
    const Case cases[] = {
        {{isc_arg_gds, isc_net_read_err, isc_arg_end}, true},
        {{isc_arg_gds, isc_network_error, isc_arg_string, text, isc_arg_gds, isc_net_write_err,
          isc_arg_unix, 104, isc_arg_end},
         true},
        {{isc_arg_gds, isc_att_shutdown, isc_arg_end}, true},
        {{isc_arg_gds, isc_shutdown, isc_arg_string, text, isc_arg_end}, true},
        // The code after a counted string is still read as a code.
        {{isc_arg_cstring, 3, text, isc_arg_gds, isc_lost_db_connection, isc_arg_end}, true},
        {{isc_arg_gds, isc_dsql_error, isc_arg_gds, isc_dsql_relation_err, isc_arg_string, text,
          isc_arg_end},
         false},
        {{isc_arg_gds, isc_lock_conflict, isc_arg_gds, isc_deadlock, isc_arg_end}, false},
        {{isc_arg_gds, isc_cancelled, isc_arg_end}, false},
        // A number argument equal to a network code is not a code.
        {{isc_arg_gds, isc_random, isc_arg_number, isc_net_read_err, isc_arg_end}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firebird::losesConnection(c.status.data()), c.lost) << c.status[1];
        // raise turns the same vector into an Error, whose code must be ConnectionLost exactly
        // when losesConnection said lost.
        try {
            firebird::raise(c.status.data());
        } catch (const Error& e) {
            EXPECT_EQ(e.code() == ErrorCode::ConnectionLost, c.lost);
        }
    }
}

TEST(ConnectionLoss, WatchTimesFromTheEnvironment) {
    struct Case {
        const char* given;
        int after, timeout;
    };
    // With the variable unset, both times are 20000 ms. One number sets both times, "a,b" sets
    // probeAfter and then probeTimeout, and a non-numeric value or zero falls back to the default.
    const Case cases[] = {{nullptr, 20000, 20000},
                          {"1000", 1000, 1000},
                          {"60000,1500", 60000, 1500},
                          {"soon", 20000, 20000},
                          {"0", 20000, 20000}};
    for (const Case& c : cases) {
        if (c.given)
            qputenv("QUORVANE_PROBE_MS", c.given);
        else
            qunsetenv("QUORVANE_PROBE_MS");
        const WatchTimes times = WatchTimes::standard();
        EXPECT_EQ(times.probeAfter, milliseconds(c.after)) << (c.given ? c.given : "unset");
        EXPECT_EQ(times.probeTimeout, milliseconds(c.timeout)) << (c.given ? c.given : "unset");
    }
    // The variable is cleared so that later watches in the process use the default times.
    qunsetenv("QUORVANE_PROBE_MS");
}

// A server whose calls wait until the test lets them go, and whose probe answers as told.
struct Server {
    // released and aborted are guarded by mutex and signalled through changed. probe and probes
    // are atomic because the watch probes from another thread while a call waits.
    enum class Probe { Answers, Refuses, Hangs };
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false, aborted = false;
    std::atomic<Probe> probe{Probe::Answers};
    std::atomic<int> probes{0};
    // When this is false, abortFromElsewhere reports failure and does not wake the waiting call.
    bool canAbort = true;

    void release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

class WaitingBackend : public Backend {
  public:
    // The backend keeps a plain reference for its calls and a shared owner that keeps the Server
    // alive.
    explicit WaitingBackend(std::shared_ptr<Server> server) : server_(*server), owner_(server) {}
    void open(const ConnectionRequest&) override { open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    // Only "WAIT" blocks. It waits until the test releases the call or an abort wakes it, and an
    // abort turns into a system error, as a broken read would.
    ResultSet execute(const QString& sql, const Params&) override {
        if (sql != "WAIT") return {};
        std::unique_lock lock(server_.mutex);
        server_.changed.wait(lock, [&] { return server_.released || server_.aborted; });
        if (server_.aborted) throw systemError("Error reading data from the connection.");
        return {};
    }
    void executeDirect(const QString&) override {}
    void callProcedure(const QString&) override {}
    bool supportsTransactions() const override { return false; }
    void beginTransaction() override {}
    void commit() override {}
    void rollback() override {}
    bool inTransaction() const override { return false; }
    // Every probe is counted. Hangs sleeps 3000 ms, well past the probe timeouts used here, and
    // Refuses throws the way a refused new connection would.
    void probe(const ConnectionRequest&, milliseconds) override {
        ++server_.probes;
        if (server_.probe == Server::Probe::Hangs) QThread::msleep(3000);
        if (server_.probe == Server::Probe::Refuses) throw systemError("connection refused");
    }
    // This sets aborted under the lock and wakes the blocked execute, which then throws.
    bool abortFromElsewhere() override {
        if (!server_.canAbort) return false;
        std::lock_guard lock(server_.mutex);
        server_.aborted = true;
        server_.changed.notify_all();
        return true;
    }

  private:
    Server& server_;
    std::shared_ptr<Server> owner_;  // a probe left to end by itself outlives the test
    bool open_ = false;
};

class WaitingFactory : public BackendFactory {
  public:
    explicit WaitingFactory(std::shared_ptr<Server> server) : server_(std::move(server)) {}
    std::unique_ptr<Backend> create(const ConnectionRequest&) override {
        return std::make_unique<WaitingBackend>(server_);
    }

  private:
    std::shared_ptr<Server> server_;
};

// Runs "WAIT" on `connection`; the exception's message, or "" when the call came back.
// How a call ended, as the tests below compare it.
QString told(const Error& e) {
    // The prefix tells whether the error was classed as a lost connection, and the rest is the
    // Portuguese user message.
    return QString(e.code() == ErrorCode::ConnectionLost ? "lost: " : "failed: ") +
           userMessage(e, texts::userTexts(Language::Portuguese));
}

// Returns the result of told when the call throws, and "" when the call came back.
QString waitFor(Connection& connection) {
    try {
        DataSet ds(connection);
        ds.setCommandText("WAIT");
        ds.execSQL();
        return {};
    } catch (const Error& e) {
        return told(e);
    }
}

class Watch : public ::testing::Test {
  protected:
    // shared is declared before connection, so it already exists when the factory is built here;
    // the connection is opened once at construction.
    Watch() : connection(std::make_shared<WaitingFactory>(shared)) { connection.open(); }
    std::shared_ptr<Server> shared = std::make_shared<Server>();
    Server& server = *shared;
    Connection connection;
    // Probing starts after 100 ms of a call, and each probe may take up to 300 ms.
    WatchTimes times{milliseconds(100), milliseconds(300)};
};

// The probe refused and the probe that never answers alike: the call under way is broken off and
// told as lost with why, the calls after it fail at once, and a new opening starts afresh.
TEST_F(Watch, UnreachableServerEndsTheCallAsLost) {
    // Both kinds of unreachable server go through the same steps; aborted is reset and the
    // connection reopened so that each round starts afresh.
    for (const Server::Probe probe : {Server::Probe::Refuses, Server::Probe::Hangs}) {
        server.probe = probe;
        server.aborted = false;
        connection.open();
        ConnectionWatch watch(connection, times);
        QElapsedTimer clock;
        clock.start();
        const QString outcome = waitFor(connection);
        // This stays under 2000 ms even when the probe hangs for 3000 ms, because the timeout cuts
        // the call before the probe returns.
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_TRUE(outcome.startsWith("lost: the server did not answer for "))
            << outcome.toStdString();
        EXPECT_TRUE(outcome.endsWith(probe == Server::Probe::Refuses
                                         ? ", and a new connection to it failed: connection refused"
                                         : ", and a new connection to it failed: no answer within "
                                           "0.375 s"))
            << outcome.toStdString();
        server.release();  // a later call would not wait; it is not even sent
        EXPECT_TRUE(waitFor(connection).startsWith("lost: ")) << waitFor(connection).toStdString();
        server.released = false;
    }
    // After both rounds, a plain reopening on a released server must run the call through to the
    // end.
    server.aborted = false;
    connection.open();
    server.release();
    EXPECT_EQ(waitFor(connection), "");
}

// A call that merely takes long on a server that answers is probed again and again, never cut.
TEST_F(Watch, SlowCallOnAnAnsweringServerGoesOn) {
    // A 1500 ms call with probeAfter at 100 ms is probed at least four times, and since each probe
    // answers, the call is never aborted.
    ConnectionWatch watch(connection, times);
    std::thread later([&] {
        QThread::msleep(1500);
        server.release();
    });
    EXPECT_EQ(waitFor(connection), "");
    later.join();
    EXPECT_GE(server.probes, 4);
    EXPECT_FALSE(server.aborted);
}

// Short calls are never probed; a user who asks the run to stop has the call under way probed
// at once instead of after probeAfter.
TEST_F(Watch, ShortCallsAreLeftAloneAndAStopRequestProbesAtOnce) {
    std::atomic<bool> stopAsked{false};
    // With probeAfter at 60000 ms, no short call is ever probed; the predicate lets the watch see
    // a stop request.
    ConnectionWatch watch(connection, {milliseconds(60000), milliseconds(300)},
                          [&] { return stopAsked.load(); });
    server.release();
    // The server is released, so these 200 calls all return at once and none of them reaches a
    // probe.
    for (int i = 0; i < 200; ++i) waitFor(connection);
    EXPECT_EQ(server.probes, 0);

    // Blocking again with a refusing probe means that only the stop request, after 300 ms, can
    // bring a probe; it is refused, and the call ends as lost long before 60000 ms.
    server.released = false;
    server.probe = Server::Probe::Refuses;
    std::thread stop([&] {
        QThread::msleep(300);
        stopAsked = true;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(waitFor(connection).startsWith("lost: "));
    EXPECT_LT(clock.elapsed(), 5000);
    stop.join();
}

// Real Firebird on a loopback server, reached through a relay.
class FirebirdLoss : public ::testing::Test {
  protected:
    // The server starts once for the suite; when it cannot start, problem_ holds the reason each
    // test gives when it skips.
    static void SetUpTestSuite() { server_ = test::FirebirdServer::start(problem_).release(); }
    static void TearDownTestSuite() { delete server_; }
    void SetUp() override {
        if (!server_) GTEST_SKIP() << problem_.toStdString();
        // Each test numbers its own database file, so a table updated by one test never reaches
        // another.
        url = server_->url(QStringLiteral("loss%1.fdb").arg(++count_));
        createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
        test::execFirebird(url, {"CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (0)"});
        // The relay forwards to the server's port, so a test can cut the path or black-hole it
        // without touching the server.
        relay = std::make_unique<test::TcpRelay>(server_->port());
        ASSERT_NE(relay->port(), 0);
    }
    // The database through the relay.
    QString relayed() const {
        // Swaps the "/<server port>:" part of the URL for the relay's port, so the same database
        // is reached through the relay.
        return QString(url).replace(QStringLiteral("/%1:").arg(server_->port()),
                                    QStringLiteral("/%1:").arg(relay->port()));
    }
    void openThroughRelay(Connection& c) const {
        c.request = test::firebirdRequest(relayed());
        c.open();
    }
    static QString run(Connection& c, const QString& sql) {
        try {
            DataSet ds(c);
            ds.setCommandText(sql);
            ds.execSQL();
            return "done";
        } catch (const Error& e) {
            return told(e);
        }
    }

    QString url;
    std::unique_ptr<test::TcpRelay> relay;
    static inline test::FirebirdServer* server_ = nullptr;
    static inline QString problem_;
    static inline int count_ = 0;
};

TEST_F(FirebirdLoss, ACutConnectionIsLostAndARefusedStatementIsNot) {
    Connection c(qtBackendFactory());
    openThroughRelay(c);
    // A refused statement counts as failed, not lost, and the connection stays usable for the next
    // update.
    EXPECT_TRUE(run(c, "UPDATE NO_SUCH_TABLE SET A = 1").startsWith("failed: ")) << "kept today";
    EXPECT_EQ(run(c, "UPDATE T SET A = A + 1"), "done");
    // After the cut, each of two updates must be classed as lost, and closing the connection must
    // still return within 2000 ms.
    relay->cut();
    for (int i = 0; i < 2; ++i) {
        const QString outcome = run(c, "UPDATE T SET A = A + 1");
        EXPECT_TRUE(outcome.startsWith("lost: Error ")) << outcome.toStdString();
    }
    QElapsedTimer clock;
    clock.start();
    c.close();
    EXPECT_LT(clock.elapsed(), 2000);
}

// A black hole: the watch finds it, breaks the run's call off, and the process's other
// attachment to the database (the run lock's) closes at once instead of waiting for ever.
TEST_F(FirebirdLoss, ASilentServerIsFoundAndEveryAttachmentToItLetGo) {
    Connection run(qtBackendFactory()), lock(qtBackendFactory());
    openThroughRelay(run);
    openThroughRelay(lock);
    // Only run is watched; lock has no watch of its own, yet it must also let go of the silent
    // server.
    const ConnectionWatch watch(run, {milliseconds(300), milliseconds(1000)});
    relay->blackHole();
    QElapsedTimer clock;
    clock.start();
    const QString outcome = FirebirdLoss::run(run, "UPDATE T SET A = A + 1");
    EXPECT_TRUE(outcome.startsWith("lost: the server did not answer for "))
        << outcome.toStdString();
    // With probing after 300 ms and a 1000 ms probe timeout, the lost call must end within 10000
    // ms.
    EXPECT_LT(clock.elapsed(), 10000);
    clock.restart();
    // Closing lock first checks that the other attachment does not wait on the silent server, and
    // both closes together must end within 2000 ms.
    lock.close();
    run.close();
    EXPECT_LT(clock.elapsed(), 2000);
}

// Waiting on a row lock that the test's own session holds: probed several times, never cut.
TEST_F(FirebirdLoss, AStatementWaitingOnALockOfALiveServerCompletes) {
    Connection holder(qtBackendFactory()), waiting(qtBackendFactory());
    openThroughRelay(holder);
    openThroughRelay(waiting);
    // The holder's update takes the row lock inside a transaction, so the watched update on the
    // other connection waits on it.
    const std::optional<Transaction> held = holder.startTransaction();
    EXPECT_EQ(run(holder, "UPDATE T SET A = A + 1"), "done");
    // Probes start after 200 ms and the lock is held for 2500 ms, so the waiting update is probed
    // several times, and each probe answers.
    const ConnectionWatch watch(waiting, {milliseconds(200), milliseconds(2000)});
    std::thread letGoLater([&] {
        QThread::msleep(2500);
        holder.rollback(*held);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(waiting, "UPDATE T SET A = A + 1"), "done");
    EXPECT_GE(clock.elapsed(), 2000);
    letGoLater.join();
    // The holder's increment is rolled back and only the waiting one remains, so A goes from 0 to
    // 1.
    EXPECT_EQ(test::queryFirebird(url, "SELECT A FROM T"), (QList<QVariantList>{{1}}));
}

}  // namespace
}  // namespace qv::db
