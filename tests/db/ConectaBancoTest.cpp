// Connection set-up, attempts and fallbacks and version read, on the scripted
// driver that records every attempt.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/ConectaBanco.h"
#include "db/QtBackend.h"
#include "db/sql/ScriptedBackend.h"

namespace qv {
namespace {

using db::ScriptedEvent;

// Lays out the five profile fields in a fixed order, so a driver row compares as one list.
QStringList rowOf(const db::DriverProfile& p) {
    return {p.driverName, p.connectionName, p.getDriverFunc, p.libraryName, p.vendorLib};
}

class ErrorsUi : public SilentUserInterface {
  public:
    void showError(const QString& text) override { errors << text; }
    QStringList errors;
};

class ConectaBancoTest : public ::testing::Test {
  protected:
    // Defaults shared by the tests: the error lead, the user and password read by the Oracle, DB2
    // and SQL Server lines, and the Firebird default-user flag.
    ConectaBancoTest() {
        frm.sPvMsgErroBD = "Erro tentando conectar com o Banco de Dados";
        frm.sPvUsuarioOracle = "QTV";
        frm.SenhadoBanco = "pw-Secret9";
        frm.UsuarioPadraoFirebird = true;
    }

    // The scripted server belongs to the factory, and every backend it creates records its events
    // there.
    db::ScriptedServer& server() { return factory->server(); }

    // Driver names of the Open events in order, with repeats kept, so the retry count shows.
    QStringList openedDrivers() {
        QStringList out;
        for (const auto& e : server().events)
            if (e.kind == ScriptedEvent::Kind::Open) out << e.profile.driverName;
        return out;
    }

    // Scans from the end for the latest Open. With none it throws, so the test fails instead of
    // reading past the list.
    const ScriptedEvent& lastOpen() {
        for (qsizetype i = server().events.size() - 1; i >= 0; --i)
            if (server().events.at(i).kind == ScriptedEvent::Kind::Open)
                return server().events.at(i);
        throw std::logic_error("no open");
    }

    // Declared before frm, which is built from it and from ui.
    std::shared_ptr<db::ScriptedFactory> factory = std::make_shared<db::ScriptedFactory>();
    ErrorsUi ui;
    Principal frm{factory, ui};
};

TEST_F(ConectaBancoTest, AttemptsPerKind) {
    struct Case {
        int kind;
        QStringList failing;  // driver names whose opening fails
        QStringList attempts;
        bool result;
        int dialogs;
        const char* driverBanco;
    };
    // Firebird retries one driver up to four times. Oracle and SQL Server try the first-choice
    // driver once and then the fallback up to three times, four in all. A failing DB2 open is
    // tried once, returns true, shows no dialog and leaves DriverBanco unchanged.
    const Case cases[] = {
        {bdInterbase, {}, {"Firebird"}, true, 0, "dbexpida40.dll"},
        {bdInterbase,
         {"Firebird"},
         {"Firebird", "Firebird", "Firebird", "Firebird"},
         false,
         1,
         "dbxfb.dll"},
        {bdOracle, {}, {"DevartOracle"}, true, 0, "dbexpoda40.dll"},
        {bdOracle, {"DevartOracle"}, {"DevartOracle", "ORACLE"}, true, 0, "dbexpoda40.dll"},
        {bdOracle,
         {"DevartOracle", "ORACLE"},
         {"DevartOracle", "ORACLE", "ORACLE", "ORACLE"},
         false,
         1,
         "dbxora.dll"},
        {bdDB2, {"DB2"}, {"DB2"}, true, 0, "kept"},
        {bdSQLServer, {"DevartSQLServer"}, {"DevartSQLServer", "MSSQL"}, true, 0, "dbexpsda40.dll"},
        {bdSQLServer,
         {"DevartSQLServer", "MSSQL"},
         {"DevartSQLServer", "MSSQL", "MSSQL", "MSSQL"},
         false,
         1,
         "dbxmss.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempts.join(",").toStdString() + " kind " + std::to_string(c.kind));
        // A fresh factory and Principal per case, so events, dialogs and DriverBanco start clean.
        auto f = std::make_shared<db::ScriptedFactory>();
        ErrorsUi dialogs;
        Principal p(f, dialogs);
        p.sPvMsgErroBD = "Erro tentando conectar com o Banco de Dados";
        p.BancoDados = c.kind;
        // The "kept" marker shows whether ConectaBanco set DriverBanco. Only the DB2 cases leave
        // it.
        p.DriverBanco = "kept";
        // Every opening of this driver fails with the given message.
        for (const QString& d : c.failing) f->server().failOpen(d, "driver said no to " + d);
        EXPECT_EQ(ConectaBanco(p), c.result);
        QStringList opened;
        for (const auto& e : f->server().events)
            if (e.kind == ScriptedEvent::Kind::Open) opened << e.profile.driverName;
        EXPECT_EQ(opened, c.attempts);
        ASSERT_EQ(dialogs.errors.size(), c.dialogs);
        if (c.dialogs) {
            // The dialog quotes the last attempt's message after the lead, and a line feed follows
            // because the attempt list comes after it.
            EXPECT_TRUE(dialogs.errors.first().startsWith(
                "Erro tentando conectar com o Banco de Dados\ndriver said no to " +
                c.attempts.last() + "\n"))
                << dialogs.errors.first().toStdString();
        }
        // On success DriverBanco is the first-choice library, even when the fallback connected
        // (the second Oracle case gives dbexpoda40.dll). On failure it is the fallback's library.
        EXPECT_EQ(p.DriverBanco, QString(c.driverBanco));
        // Connected matches the result, except for the failing DB2 case, which returns true while
        // staying disconnected.
        EXPECT_EQ(p.SQLConnection.connected(),
                  c.failing.isEmpty() || c.kind != bdDB2 ? c.result : false);
    }
}

TEST_F(ConectaBancoTest, DriverRowsAndParameterLines) {
    frm.BaseDados = "srv:/data/base.fdb";
    frm.BancoDados = bdInterbase;
    ConectaBanco(frm);
    db::DriverProfile p = lastOpen().profile;
    EXPECT_EQ(rowOf(p), QStringList({"Firebird", "FBConnection", "getSQLDriverINTERBASE",
                                     "dbxfb.dll", "fbclient.dll"}));
    // Firebird's fixed parameter lines, in order. With the default-user flag, both user and
    // password are fixed values, not SenhadoBanco.
    EXPECT_EQ(
        lastOpen().lines,
        QStringList({"EnableBCD=False", "BlobSize=-1", "CommitRetain=False", "LocaleCode=0000",
                     "RoleName=RoleName", "IsolationLevel=ReadCommited", "WaitOnLocks=True",
                     "SQLDialect=3", "VendorLib=fbclient.dll", "DataBase=srv:/data/base.fdb",
                     "User_Name=sysdba", "Password=quintaref"}));
    frm.UsuarioPadraoFirebird = false;
    ConectaBanco(frm);
    EXPECT_EQ(lastOpen().lines.last(), "Password=brisul");  // senhabd.dat is not used for Firebird

    frm.BancoDados = bdOracle;
    frm.BaseDados = "ORCL";
    frm.sPvUsuarioOracle = "SCOTT";
    // The first-choice driver fails, so this call records two Opens: the first-choice try and the
    // fallback that succeeds. That makes them the second-last and last Opens.
    server().failOpen("DevartOracle", "no");
    ConectaBanco(frm);
    const auto& events = server().events;
    QList<ScriptedEvent> opens;
    for (const auto& e : events)
        if (e.kind == ScriptedEvent::Kind::Open) opens << e;
    const ScriptedEvent& first = opens.at(opens.size() - 2);
    const ScriptedEvent& second = opens.last();
    EXPECT_EQ(rowOf(first.profile), QStringList({"DevartOracle", "Devart Oracle", "getSQLDriverORA",
                                                 "dbexpoda40.dll", "oci.dll"}));
    EXPECT_EQ(rowOf(second.profile),
              QStringList({"ORACLE", "ORACLE", "getSQLDriverORACLE", "dbxora.dll", "OCI.DLL"}));
    const QStringList oracleLines = {"BlobSize=-1", "Oracle TransIsolation=ReadCommited",
                                     "DataBase=ORCL", "User_Name=SCOTT", "Password=pw-Secret9"};
    // Both Oracle drivers get the same lines: the user from sPvUsuarioOracle and the password from
    // SenhadoBanco.
    EXPECT_EQ(first.lines, oracleLines);
    EXPECT_EQ(second.lines, oracleLines);

    frm.BancoDados = bdDB2;
    frm.BaseDados = "SAMPLE";
    ConectaBanco(frm);
    p = lastOpen().profile;
    EXPECT_EQ(rowOf(p),
              QStringList({"DB2", "DB2", "getSQLDriverDB2", "dbexpdb2.dll", "db2cli.DLL"}));
    // DB2 also takes its user from sPvUsuarioOracle, which the constructor set to "QTV".
    EXPECT_EQ(lastOpen().lines, QStringList({"BlobSize=-1", "DataBase=SAMPLE", "User_Name=QTV",
                                             "Password=pw-Secret9"}));
}

TEST_F(ConectaBancoTest, SqlServerRowsHostSplitAndLanguageAfterEveryConnection) {
    struct Case {
        const char* base;
        const char* host;
        const char* database;
    };
    // The base splits at the first colon: "a:b:c" gives host "a" and database "b:c". Without a
    // colon the host is empty, and a backslash instance stays in the host.
    const Case cases[] = {{"SRV01\\INST:VENDAS", "SRV01\\INST", "VENDAS"},
                          {"VENDAS", "", "VENDAS"},
                          {"a:b:c", "a", "b:c"}};
    frm.BancoDados = bdSQLServer;
    server().failOpen("DevartSQLServer", "no");
    for (const Case& c : cases) {
        frm.BaseDados = c.base;
        // Cleared each case, so lastOpen and the index search below only see this call.
        server().events.clear();
        EXPECT_TRUE(ConectaBanco(frm));
        const ScriptedEvent& open = lastOpen();
        EXPECT_EQ(rowOf(open.profile), QStringList({"MSSQL", "MSSQLConnection", "getSQLDriverMSSQL",
                                                    "dbxmss.dll", "sqlncli10.dll"}));
        EXPECT_EQ(open.lines,
                  QStringList({"BlobSize=-1", QString("HostName=") + c.host,
                               QString("DataBase=") + c.database, "User_Name=QTV",
                               "Password=pw-Secret9", "ErrorResourceFile=", "LocaleCode=0000",
                               "MSSQL TransIsolation=ReadCommited", "OS Authentication=False"}));
        // The first opening failed, the second got the language statement at once.
        ASSERT_GE(server().events.size(), 2);
        // Collects the event kinds into one list, so lastIndexOf can find the second opening.
        const auto kinds = [&] {
            QList<ScriptedEvent::Kind> k;
            for (const auto& e : server().events) k << e.kind;
            return k;
        }();
        const qsizetype secondOpen = kinds.lastIndexOf(ScriptedEvent::Kind::Open);
        ASSERT_LT(secondOpen + 1, server().events.size());
        // The event right after the successful opening must be the direct SET LANGUAGE statement.
        EXPECT_EQ(server().events.at(secondOpen + 1).kind, ScriptedEvent::Kind::Direct);
        EXPECT_EQ(server().events.at(secondOpen + 1).text, "SET LANGUAGE 'Brazilian'");
    }

    server().events.clear();
    // Opening the connection again runs SET LANGUAGE again. After switching to Oracle an opening
    // runs nothing, so the kind is checked at each opening.
    frm.SQLConnection.open();  // any later opening too
    EXPECT_EQ(server().executed(), QStringList({"SET LANGUAGE 'Brazilian'"}));
    frm.BancoDados = bdOracle;
    server().events.clear();
    frm.SQLConnection.open();
    EXPECT_TRUE(server().executed().isEmpty());
}

TEST_F(ConectaBancoTest, FailingLanguageStatementFailsTheOpening) {
    frm.BancoDados = bdSQLServer;
    server().fail("SET LANGUAGE 'Brazilian'", "language unknown");
    // A failing language statement counts as a failed opening: the same four attempts as a refused
    // driver, the statement's error in the dialog, and the connection left closed.
    EXPECT_FALSE(ConectaBanco(frm));
    EXPECT_EQ(openedDrivers(), QStringList({"DevartSQLServer", "MSSQL", "MSSQL", "MSSQL"}));
    ASSERT_EQ(ui.errors.size(), 1);
    EXPECT_TRUE(ui.errors.first().startsWith(
        "Erro tentando conectar com o Banco de Dados\nlanguage unknown\n"));
    EXPECT_FALSE(frm.SQLConnection.connected());
}

// The first choice's failure is the real cause more often than the fallback's.
TEST_F(ConectaBancoTest, FailureNamesEveryAttemptsDriverAndMessageInOrder) {
    struct Case {
        int kind;
        int idioma;
        QList<QPair<QString, QString>> failing;  // driver name, message
        const char* expected;
    };
    // iPvIdioma 1 gives the Portuguese heading and 2 the Spanish one. The lead comes first, then
    // the last message, a blank line, the heading and one line per group. Consecutive attempts
    // with the same driver and message merge into a range such as "2-4.", and a single attempt
    // shows as "1.".
    const Case cases[] = {
        {bdSQLServer,
         1,
         {{"DevartSQLServer", "SSL Provider: certificate verify failed"},
          {"MSSQL", "Can't open lib 'FreeTDS'"}},
         "Erro tentando conectar com o Banco de Dados\nCan't open lib 'FreeTDS'\n\n"
         "Tentativas de conexão:\n"
         "1. DevartSQLServer: SSL Provider: certificate verify failed\n"
         "2-4. MSSQL: Can't open lib 'FreeTDS'"},
        {bdInterbase,
         2,
         {{"Firebird", "I/O error during \"open\" operation"}},
         "Erro tentando conectar com o Banco de Dados\nI/O error during \"open\" operation\n\n"
         "Intentos de conexión:\n"
         "1-4. Firebird: I/O error during \"open\" operation"},
    };
    for (const Case& c : cases) {
        auto f = std::make_shared<db::ScriptedFactory>();
        ErrorsUi dialogs;
        Principal p(f, dialogs);
        p.sPvMsgErroBD = "Erro tentando conectar com o Banco de Dados";
        p.iPvIdioma = c.idioma;
        p.BancoDados = c.kind;
        for (const auto& [driver, message] : c.failing) f->server().failOpen(driver, message);
        EXPECT_FALSE(ConectaBanco(p));
        EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf8(c.expected)});
    }
}

TEST_F(ConectaBancoTest, UsaDriver409xIsFalseHere) {
    // Expected false with no set-up in this test.
    EXPECT_FALSE(UsaDriver409x());
}

TEST_F(ConectaBancoTest, VersionRead) {
    const QString versionQuery = "select * FROM GER_DBVERSAO";
    const QString oracleQuery = "select substr(VERSION,1,2) VERSAO from v$instance";
    struct Case {
        int kind;
        QStringList columns;
        QList<QVariantList> rows;
        const char* oracleVersion;  // nullptr: the instance query fails
        const char* versao;
        const char* release;
        double oracle;
    };
    // RELEASE is preferred over RELEASE_BANCO. The instance answers "19" and "9." give 19 and 9,
    // while "x1" or a failing query keep -1. A release of "12a" keeps "old" and also leaves the
    // Oracle version at -1, though VERSAO is read. No rows give "" and "0". DB2 skips the instance
    // query and sets 0.
    const Case cases[] = {
        {bdOracle, {"VERSAO", "RELEASE"}, {{"6.10", 42}}, "19", "6.10", "42", 19},
        {bdOracle, {"VERSAO", "RELEASE_BANCO"}, {{"6.10", 7}}, "11", "6.10", "7", 11},
        {bdOracle, {"VERSAO", "RELEASE_BANCO", "RELEASE"}, {{"6.10", 7, 8}}, "12", "6.10", "8", 12},
        {bdOracle, {"VERSAO", "RELEASE"}, {{5.5, "3"}}, nullptr, "5.5", "3", -1},
        {bdOracle, {"VERSAO", "RELEASE"}, {{"6.10", 1}}, "9.", "6.10", "1", 9},
        {bdOracle, {"VERSAO", "RELEASE"}, {{"6.10", 1}}, "x1", "6.10", "1", -1},
        {bdOracle, {"VERSAO", "RELEASE"}, {{"6.10", "12a"}}, "19", "6.10", "old", -1},
        {bdOracle, {"VERSAO", "RELEASE"}, {}, "19", "", "0", 19},
        {bdDB2, {"VERSAO", "RELEASE"}, {{"6.10", 5}}, "19", "6.10", "5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns.join(",").toStdString() + " " +
                     (c.oracleVersion ? c.oracleVersion : "fails"));
        auto f = std::make_shared<db::ScriptedFactory>();
        // Reuses the fixture's ui, so the check below covers every case run so far.
        Principal p(f, ui);
        p.BancoDados = c.kind;
        p.VersaoBancoAtual = "old";
        p.sPvReleaseAtual = "old";
        p.dPvVersaoOracle = -1;
        // Scripts the columns and rows the version query returns.
        f->server().answer(versionQuery, c.columns, c.rows);
        if (c.oracleVersion)
            f->server().answer(oracleQuery, {"VERSAO"}, {{c.oracleVersion}});
        else
            f->server().fail(oracleQuery, "ORA-00942: table or view does not exist");
        EXPECT_TRUE(ConectaBanco(p));
        EXPECT_EQ(p.VersaoBancoAtual, QString(c.versao));
        EXPECT_EQ(p.sPvReleaseAtual, QString(c.release));
        EXPECT_EQ(p.dPvVersaoOracle, c.oracle);
        EXPECT_TRUE(ui.errors.isEmpty());
    }
}

TEST_F(ConectaBancoTest, MissingVersionTableKeepsValues) {
    frm.BancoDados = bdDB2;
    frm.VersaoBancoAtual = "v";
    frm.dPvVersaoOracle = 3;
    server().fail("select * FROM GER_DBVERSAO", "SQL0204N GER_DBVERSAO is an undefined name");
    // On DB2 a failing version query still counts as connected, keeps both values and opens no
    // dialog.
    EXPECT_TRUE(ConectaBanco(frm));
    EXPECT_EQ(frm.VersaoBancoAtual, "v");
    EXPECT_EQ(frm.dPvVersaoOracle, 3);
    EXPECT_TRUE(ui.errors.isEmpty());
}

// The real drivers: a missing Qt plugin or ODBC driver is named, the password never appears,
// and the fallback order goes on.
TEST(ConectaBancoQtDrivers, MissingDriversAreNamedAndThePasswordNeverShows) {
    ErrorsUi ui;
    // The real Qt backends. QV_ODBC_FREETDS names an ODBC driver that does not exist, and the
    // option variables are set for every ODBC kind, then removed at the end.
    Principal p(db::qtBackendFactory(), ui);
    p.sPvMsgErroBD = "Erro tentando conectar com o Banco de Dados";
    p.SenhadoBanco = "Pw-never-shown-42";
    p.BaseDados = "host:base";
    qputenv("QV_ODBC_FREETDS", "No Such ODBC Driver");
    for (const char* options :
         {"QV_ODBC_SQLSERVER_OPTIONS", "QV_ODBC_FREETDS_OPTIONS", "QV_ODBC_ORACLE_OPTIONS"})
        qputenv(options, "TrustServerCertificate=yes;Encrypt=optional");
    for (int kind : {bdOracle, bdSQLServer}) {
        ui.errors.clear();
        p.BancoDados = kind;
        EXPECT_FALSE(ConectaBanco(p));
        ASSERT_EQ(ui.errors.size(), 1);
        EXPECT_TRUE(ui.errors.first().startsWith("Erro tentando conectar com o Banco de Dados\n"));
        // The dialog names the QODBC plugin, and the password tried must not appear.
        EXPECT_TRUE(ui.errors.first().contains("QODBC")) << ui.errors.first().toStdString();
        EXPECT_FALSE(ui.errors.first().contains("Pw-never-shown-42"));
    }
    // After the loop the errors belong to SQL Server, the last kind tried, and must name the
    // configured driver.
    EXPECT_TRUE(ui.errors.first().contains("No Such ODBC Driver"))
        << ui.errors.first().toStdString();
    qunsetenv("QV_ODBC_FREETDS");
    for (const char* options :
         {"QV_ODBC_SQLSERVER_OPTIONS", "QV_ODBC_FREETDS_OPTIONS", "QV_ODBC_ORACLE_OPTIONS"})
        qunsetenv(options);
}

}  // namespace
}  // namespace qv
