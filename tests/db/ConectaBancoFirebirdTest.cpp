// ConectaBanco on real Firebird: the version table on an embedded database, and a server on
// loopback for a wrong password and a stopped server.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/ConectaBanco.h"
#include "db/QtBackend.h"
#include "db/firebird/CreateDatabase.h"
#include "support/FirebirdFixture.h"

namespace qv {
namespace {

// Collects every showError text so a test can count the dialogs; every other callback comes from
// SilentUserInterface.
class ErrorsUi : public SilentUserInterface {
  public:
    void showError(const QString& text) override { errors << text; }
    QStringList errors;
};

// Counts the connection attempts that reach the real drivers.
class CountingFactory : public db::BackendFactory {
  public:
    // Counts each backend creation before handing it to the Qt factory, so attempts equals the
    // number of connection tries that reached a real driver.
    std::unique_ptr<db::Backend> create(const db::DriverProfile& profile) override {
        ++attempts;
        return inner->create(profile);
    }
    std::shared_ptr<db::BackendFactory> inner = db::qtBackendFactory();
    int attempts = 0;
};

// factory and ui are declared before frm because members initialise in declaration order and frm
// is built from both.
struct Probe {
    std::shared_ptr<CountingFactory> factory = std::make_shared<CountingFactory>();
    ErrorsUi ui;
    Principal frm{factory, ui};

    // Firebird with the default user. The "old" strings and -1 are markers, so a test can see
    // whether ConectaBanco overwrote the version fields.
    explicit Probe(const QString& database) {
        frm.BancoDados = bdInterbase;
        frm.BaseDados = database;
        frm.UsuarioPadraoFirebird = true;
        frm.sPvMsgErroBD = "Erro tentando conectar com o Banco de Dados";
        frm.VersaoBancoAtual = "old";
        frm.sPvReleaseAtual = "old";
        frm.dPvVersaoOracle = -1;
    }
};

// Four attempts, one dialog: the lead text, a line feed and the engine's message, without
// the password that was tried.
void expectRefused(Probe& probe, const QString& engineMessage, const QString& password) {
    EXPECT_FALSE(ConectaBanco(probe.frm));
    // A refused Firebird connection is tried four times in all.
    EXPECT_EQ(probe.factory->attempts, 4);
    ASSERT_EQ(probe.ui.errors.size(), 1);
    const QString shown = probe.ui.errors.first();
    // The dialog holds the lead text, a line feed, then the engine's own message.
    EXPECT_TRUE(shown.startsWith("Erro tentando conectar com o Banco de Dados\n" + engineMessage))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(password));
    // After a failure, DriverBanco names the fallback library, not the first-choice one.
    EXPECT_EQ(probe.frm.DriverBanco, "dbxfb.dll");
}

TEST(ConectaBancoFirebird, VersionTableVariants) {
    struct Case {
        QStringList setup;
        const char* versao;
        const char* release;
    };
    // The quoted "RELEASE" column, RELEASE_BANCO alone, or both, where "RELEASE" wins (8, not 7).
    // A numeric VERSAO is read as its text "6.5". An empty table gives "" and "0". No table keeps
    // the "old" markers.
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
        // A fresh embedded database per case, so no table carries over between cases.
        test::FirebirdDatabase database;
        if (!c.setup.isEmpty()) database.exec(c.setup);
        Probe probe(database.path());
        EXPECT_TRUE(ConectaBanco(probe.frm));
        EXPECT_EQ(probe.factory->attempts, 1);
        EXPECT_TRUE(probe.frm.SQLConnection.connected());
        EXPECT_EQ(probe.frm.VersaoBancoAtual, QString(c.versao));
        EXPECT_EQ(probe.frm.sPvReleaseAtual, QString(c.release));
        // Reading the table on Firebird sets the Oracle version to 0. Without the table the -1
        // marker stays.
        EXPECT_EQ(probe.frm.dPvVersaoOracle, c.setup.isEmpty() ? -1 : 0);
        // When the table exists, the query must be inactive after the version has been read.
        EXPECT_FALSE(probe.frm.SQL.active() && !c.setup.isEmpty());
        EXPECT_TRUE(probe.ui.errors.isEmpty());
        // Closes the connection before this case's database goes out of scope at the end of the
        // iteration.
        probe.frm.SQLConnection.close();
    }
}

TEST(ConectaBancoFirebird, MissingFileFourAttemptsOneDialog) {
    QTemporaryDir dir;
    Probe probe(dir.filePath("absent.fdb"));
    expectRefused(probe, "I/O error during \"open\" operation for file", test::kFirebirdPassword);
}

class ConectaBancoServer : public ::testing::Test {
  protected:
    // One server for the whole suite. release() moves ownership to the static pointer, which
    // TearDownTestSuite deletes. When start fails, the reason is kept so every test can report it.
    static void SetUpTestSuite() {
        QString reason;
        server = test::FirebirdServer::start(reason).release();
        if (!server) skipReason = new QString(reason);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // skipReason is set exactly when server is null, so there is always a reason to print here.
    void SetUp() override {
        if (!server)
            GTEST_SKIP() << "no Firebird server on loopback: " << skipReason->toStdString();
    }

    static test::FirebirdServer* server;
    static QString* skipReason;
};

test::FirebirdServer* ConectaBancoServer::server = nullptr;
QString* ConectaBancoServer::skipReason = nullptr;

TEST_F(ConectaBancoServer, RightPasswordConnectsAndReadsTheVersion) {
    const QString url = server->url("right.fdb");
    // The database is created with the fixture's credentials, and a version row is added, so one
    // attempt must both connect and read it.
    db::createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
    test::execFirebird(url, {"create table GER_DBVERSAO (VERSAO varchar(20), \"RELEASE\" integer)",
                             "insert into GER_DBVERSAO values ('7.0', 3)"});
    Probe probe(url);
    EXPECT_TRUE(ConectaBanco(probe.frm));
    EXPECT_EQ(probe.factory->attempts, 1);
    EXPECT_EQ(probe.frm.VersaoBancoAtual, "7.0");
    EXPECT_EQ(probe.frm.sPvReleaseAtual, "3");
}

TEST_F(ConectaBancoServer, WrongPasswordFourAttemptsOneDialogWithoutThePassword) {
    const QString url = server->url("wrong.fdb");
    db::createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
    Probe probe(url);
    probe.frm.UsuarioPadraoFirebird = false;  // the second fixed password: this server refuses it
    // The rejected password must not show up in the dialog.
    expectRefused(probe, "Your user name and password are not defined", "brisul");
}

TEST_F(ConectaBancoServer, StoppedServerFourAttemptsOneDialog) {
    const QString url = server->url("stopped.fdb");
    db::createFirebirdDatabase(url, test::kFirebirdUser, test::kFirebirdPassword);
    // The server stops after the file is created, so the file exists but the host does not answer,
    // which gives a network error rather than an I/O one.
    server->stop();
    Probe probe(url);
    expectRefused(probe, "Unable to complete network request to host", test::kFirebirdPassword);
}

}  // namespace
}  // namespace qv
