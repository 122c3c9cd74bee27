// Connecting and the version probe on real Firebird: the version table on an embedded
// database, and a server on loopback for a wrong password and a stopped server.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>

#include "common/QtPrinters.h"
#include "db/Connect.h"
#include "db/QtBackend.h"
#include "db/VersionProbe.h"
#include "db/firebird/CreateDatabase.h"
#include "support/FirebirdFixture.h"

namespace qv::db {
namespace {

// Each failure check below expects the shown text to begin with this lead, a line feed and then
// the engine's own message.
const QString kIntro = QStringLiteral("Erro tentando conectar com o Banco de Dados");

// Counts the connection attempts that reach the real drivers.
class CountingFactory : public BackendFactory {
  public:
    // Counts each create call before handing it on, so a test can tell one successful opening from
    // four failing ones.
    std::unique_ptr<Backend> create(const ConnectionRequest& request) override {
        ++attempts;
        return inner->create(request);
    }
    // Every backend comes from the real Qt driver factory, so the counted attempts are real
    // connection attempts.
    std::shared_ptr<BackendFactory> inner = qtBackendFactory();
    int attempts = 0;
};

// A Firebird session on the real drivers, and what connecting and the version probe gave.
struct Probe {
    std::shared_ptr<CountingFactory> factory = std::make_shared<CountingFactory>();
    DatabaseSession session{factory};
    ConnectionSettings settings;
    ConnectionOutcome outcome;
    // These starting values come back unchanged when no version could be read: with no version
    // table the case below expects "old", "old" and -1.
    VersionProbe version{{"old", "old"}, -1};

    explicit Probe(const QString& database) { settings.database = database; }

    // Connects and, when that succeeds, reads the version.
    bool connect() {
        outcome = connectDatabase(session, settings);
        // The probe runs only after a successful connection, so after a refusal the version stays
        // at its starting values.
        if (!outcome.failure) version = probeVersion(session, version);
        return !outcome.failure;
    }
};

// Four attempts, one failure: the lead text, a line feed and the engine's message, without
// the password that was tried.
void expectRefused(Probe& probe, const QString& engineMessage, const QString& password) {
    EXPECT_FALSE(probe.connect());
    // A refused Firebird connection is tried four times through the same Firebird driver before
    // connecting gives up.
    EXPECT_EQ(probe.factory->attempts, 4);
    ASSERT_TRUE(probe.outcome.failure);
    const QString shown = connectionFailureText(kIntro, *probe.outcome.failure,
                                                texts::userTexts(Language::Portuguese));
    // Only the beginning of the text is compared, because the engine's message goes on with
    // details such as the file name.
    EXPECT_TRUE(shown.startsWith(kIntro + "\n" + engineMessage)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(password));
    // After every attempt has failed, the choice made last is the fallback.
    EXPECT_EQ(probe.outcome.driver, DriverChoice::Fallback);
}

// Each case builds its own embedded database, so no version table leaks from one case into the
// next.
TEST(ConnectFirebird, VersionTableVariants) {
    struct Case {
        QStringList setup;
        const char* versao;
        const char* release;
    };
    // When both RELEASE_BANCO and RELEASE exist, RELEASE wins (7 and 8 give "8"); a numeric VERSAO
    // 6.5 reads as "6.5"; an empty table gives "" and "0"; and no table at all keeps the starting
    // values.
    const Case cases[] = {
        {{"create table GER_DBVERSAO (VERSAO varchar(20), \"RELEASE\" integer)",
          "insert into GER_DBVERSAO values ('6.10.1', 42)"},
         "6.10.1",
         "42"},
        {{"create table GER_DBVERSAO (VERSAO varchar(20), RELEASE_BANCO integer)",
          "insert into GER_DBVERSAO values ('6.10.2', 7)"},
         "6.10.2",
         "7"},
        {{"create table GER_DBVERSAO (VERSAO char(10), RELEASE_BANCO integer, \"RELEASE\" "
          "smallint)",
          "insert into GER_DBVERSAO values ('6.10.3', 7, 8)"},
         "6.10.3",
         "8"},
        {{"create table GER_DBVERSAO (VERSAO numeric(5,2), \"RELEASE\" integer)",
          "insert into GER_DBVERSAO values (6.5, 1)"},
         "6.5",
         "1"},
        {{"create table GER_DBVERSAO (VERSAO varchar(20), \"RELEASE\" integer)"}, "", "0"},
        {{}, "old", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup.join("; ").toStdString());
        test::FirebirdDatabase database;
        if (!c.setup.isEmpty()) database.exec(c.setup);
        Probe probe(database.path());
        EXPECT_TRUE(probe.connect());
        EXPECT_EQ(probe.factory->attempts, 1);
        EXPECT_TRUE(probe.session.connection.connected());
        EXPECT_EQ(probe.version.database.version, QString(c.versao));
        EXPECT_EQ(probe.version.database.release, QString(c.release));
        // Reading the version table sets the Oracle version to 0 on Firebird; without a table the
        // starting -1 stays.
        EXPECT_EQ(probe.version.oracleVersion, c.setup.isEmpty() ? -1 : 0);
        // When a version table was set up, the probe must not leave the statement active; the case
        // without a table is not checked here.
        EXPECT_FALSE(probe.session.statement.active() && !c.setup.isEmpty());
        probe.session.connection.close();
    }
}

TEST(ConnectFirebird, MissingFileFourAttemptsOneDialog) {
    QTemporaryDir dir;
    // The temporary folder exists but the file is never created, so the engine reports an I/O
    // error on open.
    Probe probe(dir.filePath("absent.fdb"));
    expectRefused(probe, "I/O error during \"open\" operation for file", test::kFirebirdPassword);
}

class ConnectServer : public ::testing::Test {
  protected:
    // The server starts once for the whole suite; ownership moves to the static pointer, which
    // TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        QString reason;
        server = test::FirebirdServer::start(reason).release();
        // The reason is kept so that each test's SetUp can give it when it skips.
        if (!server) skipReason = new QString(reason);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (!server)
            GTEST_SKIP() << "no Firebird server on loopback: " << skipReason->toStdString();
    }

    static test::FirebirdServer* server;
    static QString* skipReason;
};

test::FirebirdServer* ConnectServer::server = nullptr;
QString* ConnectServer::skipReason = nullptr;

TEST_F(ConnectServer, RightPasswordConnectsAndReadsTheVersion) {
    const QString url = server->url("right.fdb");
    // The database is created with the fixture's credentials before the version table is written
    // into it.
    createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
    test::execFirebird(url, {"create table GER_DBVERSAO (VERSAO varchar(20), \"RELEASE\" integer)",
                             "insert into GER_DBVERSAO values ('7.0', 3)"});
    Probe probe(url);
    EXPECT_TRUE(probe.connect());
    EXPECT_EQ(probe.factory->attempts, 1);
    EXPECT_EQ(probe.version.database.version, "7.0");
    EXPECT_EQ(probe.version.database.release, "3");
}

TEST_F(ConnectServer, WrongPasswordFourAttemptsOneDialogWithoutThePassword) {
    const QString url = server->url("wrong.fdb");
    createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
    Probe probe(url);
    probe.settings.defaultFirebirdUser =
        false;  // the second fixed password: this server refuses it
    // expectRefused also checks that "brisul" never appears in the shown text.
    expectRefused(probe, "Your user name and password are not defined", "brisul");
}

// Whatever removes the server's folder must not reach into the installed engine.
TEST_F(ConnectServer, ItsFolderHoldsNoLinkOutOfIt) {
    // The walk is recursive and includes hidden and system entries, so no link anywhere under the
    // folder escapes the check.
    QDirIterator it(server->folder(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    int entries = 0;
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        EXPECT_FALSE(entry.isSymLink()) << entry.filePath().toStdString();
        ++entries;
    }
    // More than five entries are required, so an empty or missing folder cannot pass the symlink
    // check by having nothing to inspect.
    EXPECT_GT(entries, 5);
}

TEST_F(ConnectServer, StoppedServerFourAttemptsOneDialog) {
    const QString url = server->url("stopped.fdb");
    createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
    // The database file exists before the stop, so the only cause left is the unreachable server,
    // which gives the network error below.
    server->stop();
    Probe probe(url);
    expectRefused(probe, "Unable to complete network request to host", test::kFirebirdPassword);
}

}  // namespace
}  // namespace qv::db
