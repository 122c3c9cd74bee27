// Firebird's run lock on a real server on loopback (and on the embedded engine): claimants
// started together never hold it together, the holder is named, and the lock ends with its
// attachment. Each claimant is a thread with attachments of its own.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <random>

#include "common/QtPrinters.h"
#include "db/QtBackend.h"
#include "db/RunLock.h"
#include "db/firebird/CreateDatabase.h"
#include "support/FirebirdFixture.h"
#include "support/ServerHost.h"

using namespace qv;

namespace {

std::unique_ptr<db::DatabaseSession> openSession(const QString& database) {
    auto session = std::make_unique<db::DatabaseSession>(db::qtBackendFactory());
    session->connection.request = test::firebirdRequest(database);
    session->connection.open();
    return session;
}

db::LockWait waitFor(int totalMs, int pauseMs, int claimPauseMs) {
    db::LockWait wait;
    wait.totalMs = totalMs;
    wait.pauseMs = pauseMs;
    wait.claimPauseMs = claimPauseMs;
    wait.pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    return wait;
}

// Holds each arriving thread until all have arrived. GCC 12's std::barrier loses wake-ups with
// MinGW's threads (its waits are emulated there), which hung this test under Wine.
class Barrier {
  public:
    explicit Barrier(int count) : count_(count) {}
    void arriveAndWait() {
        std::unique_lock lock(mutex_);
        const int generation = generation_;
        if (++arrived_ == count_) {
            arrived_ = 0;
            ++generation_;
            allArrived_.notify_all();
            return;
        }
        allArrived_.wait(lock, [&] { return generation_ != generation; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable allArrived_;
    const int count_;
    int arrived_ = 0;
    int generation_ = 0;
};

const db::LockHolder kTold{
    "estacao-7", 4242, "quorvane-cli", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), {}};

db::RunLockOutcome take(db::DatabaseSession& run, int totalMs = 0) {
    return db::lockDatabaseForRun(run, db::qtBackendFactory(), kTold, waitFor(totalMs, 20, 10));
}

class FirebirdRunLock : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server = test::FirebirdServer::start(reason).release(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (!server) GTEST_SKIP() << reason.toStdString();
    }
    static QString database(const QString& name) {
        const QString url = server->url(name);
        db::createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
        return url;
    }
    static test::FirebirdServer* server;
    static QString reason;
};

test::FirebirdServer* FirebirdRunLock::server = nullptr;
QString FirebirdRunLock::reason;

}  // namespace

// Every trial starts its claimants together; each one that takes the lock holds it a moment,
// and the others keep trying. Never two at once, and the lock is always taken.
TEST_F(FirebirdRunLock, ClaimantsStartedTogetherNeverHoldItTogether) {
    const QString url = database("together.fdb");
    constexpr int kClaimants = 4;
    constexpr int kTrials = 50;
    const unsigned seed = std::random_device{}();
    std::cout << "seed " << seed << ", " << kTrials << " trials of " << kClaimants
              << " claimants\n";
    std::atomic<int> holding{0}, mostAtOnce{0}, failures{0};
    std::vector<std::atomic<int>> takenInTrial(kTrials);
    Barrier start(kClaimants), end(kClaimants);
    // QThreads, not std::threads: Qt's clean-up of threads it did not start crashes under Wine.
    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 0; c < kClaimants; ++c) {
        threads.emplace_back(QThread::create([&, c] {
            std::mt19937 random(seed + unsigned(c));
            std::unique_ptr<db::DatabaseSession> run = openSession(url);
            for (int trial = 0; trial < kTrials; ++trial) {
                const db::LockWait wait =
                    waitFor(3000, 1 + int(random() % 10), 1 + int(random() % 20));
                start.arriveAndWait();
                db::RunLockOutcome outcome =
                    db::lockDatabaseForRun(*run, db::qtBackendFactory(), kTold, wait);
                if (outcome.lock) {
                    const int now = ++holding;
                    int most = mostAtOnce;
                    while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
                    }
                    ++takenInTrial[trial];
                    QThread::msleep(2);
                    --holding;
                    outcome.lock.reset();
                } else if (!outcome.heldBy) {
                    ++failures;
                    std::cout << "claimant " << c << ": " << outcome.problem.toStdString() << '\n';
                }
                end.arriveAndWait();
            }
        }));
        threads.back()->start();
    }
    for (const std::unique_ptr<QThread>& t : threads) t->wait();
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_EQ(failures, 0);
    for (int trial = 0; trial < kTrials; ++trial)
        EXPECT_GE(takenInTrial[trial], 1) << "trial " << trial;
}

#ifdef Q_OS_WIN
constexpr const char* kThisProgram = "db_firebird_connection_tests.exe";
#else
constexpr const char* kThisProgram = "db_firebird_connection_tests";
#endif

// The holder is named as the server knows its attachment: this process, this program, the
// user; nothing is written into the database; the lock ends with the holder's attachment.
TEST_F(FirebirdRunLock, TheHolderIsNamedAndTheLockEndsWithItsAttachment) {
    const QString url = database("named.fdb");
    auto run = openSession(url);
    db::RunLockOutcome held = take(*run);
    ASSERT_TRUE(held.lock) << held.problem.toStdString();

    auto other = openSession(url);
    const db::RunLockOutcome refused = take(*other);
    ASSERT_TRUE(refused.heldBy);
    const db::LockLook look = db::lookAtLock(*other);
    ASSERT_TRUE(look.holder);
    for (const db::LockHolder& holder : {*refused.heldBy, *look.holder}) {
        // Under Wine the server knows only the Linux process that runs this program.
        if (test::serverSeesThisProcess()) {
            EXPECT_EQ(holder.processId, QCoreApplication::applicationPid());
            EXPECT_EQ(holder.program, kThisProgram);
        }
        EXPECT_FALSE(holder.host.isEmpty());
        EXPECT_TRUE(holder.since.isValid());
        EXPECT_EQ(holder.user.toUpper(), "SYSDBA");
    }
    EXPECT_EQ(test::queryFirebird(url,
                                  "select count(*) from RDB$RELATIONS where "
                                  "RDB$SYSTEM_FLAG = 0")
                  .first()
                  .first()
                  .toInt(),
              0);

    held.lock.reset();
    EXPECT_FALSE(db::lookAtLock(*other).holder);
    EXPECT_TRUE(take(*other).lock);
}

// The embedded engine names no remote process: the holder is named as it told itself.
TEST(FirebirdRunLockEmbedded, TheHolderIsNamedAsItToldItself) {
    test::FirebirdDatabase database;
    auto run = openSession(database.path());
    db::RunLockOutcome held = take(*run);
    ASSERT_TRUE(held.lock) << held.problem.toStdString();
    auto other = openSession(database.path());
    const db::LockLook look = db::lookAtLock(*other);
    ASSERT_TRUE(look.holder);
    EXPECT_EQ(look.holder->host, kTold.host);
    EXPECT_EQ(look.holder->processId, kTold.processId);
    EXPECT_EQ(look.holder->program, kTold.program);
    const db::RunLockOutcome refused = take(*other);
    ASSERT_TRUE(refused.heldBy);
    EXPECT_EQ(refused.heldBy->host, kTold.host);
}
