// Connection set-up, attempts and fallbacks, and the version probe, on the scripted driver that
// records every attempt.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/Connect.h"
#include "db/QtBackend.h"
#include "db/VersionProbe.h"
#include "support/ScriptedBackend.h"

namespace qv::db {
namespace {

const QString kIntro = QStringLiteral("Erro tentando conectar com o Banco de Dados");

// The driver, then host, database, user, password and whether transactions wait for locks.
QStringList fieldsOf(const ConnectionRequest& r) {
    // driverLabel gives the names the tests compare, such as "Oracle" or "Oracle fallback", so one
    // list covers every field of a request.
    return {driverLabel(r), r.host,     r.database,
            r.user,         r.password, r.waitOnLocks ? "waits" : "no wait"};
}

// A session on a scripted server, and the settings it connects with.
struct ScriptedSession {
    // The settings carry a password of their own so that tests can see which kinds pass it on:
    // Oracle, DB2 and SQL Server send it, while Firebird sends a fixed password instead.
    ScriptedSession() { settings.password = "pw-Secret9"; }

    ScriptedServer& server() { return factory->server(); }

    // Keeps only the opening events, in the order the scripted server recorded them.
    QList<ScriptedEvent> opens() {
        QList<ScriptedEvent> out;
        for (const auto& e : server().events)
            if (e.kind == ScriptedEvent::Kind::Open) out << e;
        return out;
    }
    QStringList openedDrivers() {
        QStringList out;
        // For an opening event, the event's text holds the label of the driver that was tried.
        for (const auto& e : opens()) out << e.text;
        return out;
    }
    ScriptedEvent lastOpen() {
        const QList<ScriptedEvent> all = opens();
        // Throwing makes a test fail loudly when no opening happened, instead of reading from an
        // empty list.
        if (all.isEmpty()) throw std::logic_error("no open");
        return all.last();
    }

    std::shared_ptr<ScriptedFactory> factory = std::make_shared<ScriptedFactory>();
    DatabaseSession session{factory};
    ConnectionSettings settings;
};

// Each TEST_F gets a fresh scripted factory and server through the inherited ScriptedSession.
class ConnectTest : public ::testing::Test, protected ScriptedSession {};

TEST_F(ConnectTest, AttemptsPerKind) {
    struct Case {
        DatabaseKind kind;
        QStringList failing;  // driver names whose opening fails
        QStringList attempts;
        bool connects;
        DriverChoice driver;  // the choice made last
    };
    constexpr DriverChoice first = DriverChoice::First, fallback = DriverChoice::Fallback;
    // The pattern is: the first driver is tried once, then the fallback until there are four
    // attempts in all; Firebird has only one driver, so it is tried four times. DB2 also has one
    // driver, and there a failure is dropped after a single attempt.
    const Case cases[] = {
        {DatabaseKind::Firebird, {}, {"Firebird"}, true, first},
        {DatabaseKind::Firebird,
         {"Firebird"},
         {"Firebird", "Firebird", "Firebird", "Firebird"},
         false,
         fallback},
        {DatabaseKind::Oracle, {}, {"Oracle"}, true, first},
        {DatabaseKind::Oracle, {"Oracle"}, {"Oracle", "Oracle fallback"}, true, first},
        {DatabaseKind::Oracle,
         {"Oracle", "Oracle fallback"},
         {"Oracle", "Oracle fallback", "Oracle fallback", "Oracle fallback"},
         false,
         fallback},
        {DatabaseKind::Db2, {"DB2"}, {"DB2"}, true, first},  // a single driver, failure dropped
        {DatabaseKind::SqlServer,
         {"SQL Server"},
         {"SQL Server", "SQL Server fallback"},
         true,
         first},
        {DatabaseKind::SqlServer,
         {"SQL Server", "SQL Server fallback"},
         {"SQL Server", "SQL Server fallback", "SQL Server fallback", "SQL Server fallback"},
         false,
         fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempts.join(",").toStdString() + " kind " + std::to_string(int(c.kind)));
        // Each case uses its own session, so failures and events scripted for one case never reach
        // the next.
        ScriptedSession s;
        s.settings.kind = c.kind;
        for (const QString& d : c.failing) s.server().failOpen(d, "driver said no to " + d);
        const ConnectionOutcome outcome = connectDatabase(s.session, s.settings);
        EXPECT_EQ(!outcome.failure, c.connects);
        EXPECT_EQ(s.openedDrivers(), c.attempts);
        if (outcome.failure) {
            // The reported message is the one from the last attempt's driver.
            EXPECT_EQ(outcome.failure->lastMessage, "driver said no to " + c.attempts.last());
        }
        EXPECT_EQ(outcome.driver, c.driver);
        EXPECT_EQ(s.session.kind, c.kind);
        // For DB2 with a failing driver, connecting reports no failure, yet the connection stays
        // closed; for every other case, being connected matches the reported result.
        EXPECT_EQ(s.session.connection.connected(),
                  c.failing.isEmpty() || c.kind != DatabaseKind::Db2 ? c.connects : false);
    }
}

TEST_F(ConnectTest, RequestsPerSystem) {
    settings.database = "srv:/data/base.fdb";
    connectDatabase(session, settings);
    // Firebird sends an empty host, the database as given, the user sysdba and the fixed password
    // "quintaref" rather than settings.password, and its transactions wait for locks.
    EXPECT_EQ(fieldsOf(lastOpen().request),
              QStringList({"Firebird", "", "srv:/data/base.fdb", "sysdba", "quintaref", "waits"}));
    settings.defaultFirebirdUser = false;
    connectDatabase(session, settings);
    // senhabd.dat is not used for Firebird
    EXPECT_EQ(lastOpen().request.password, "brisul");

    settings.kind = DatabaseKind::Oracle;
    settings.database = "ORCL";
    settings.oracleUser = "SCOTT";
    // Making the first Oracle driver fail leaves two recorded openings, so the second-to-last one
    // is the first choice and the last one is the fallback, both with identical fields.
    server().failOpen("Oracle", "no");
    connectDatabase(session, settings);
    const QList<ScriptedEvent> all = opens();
    EXPECT_EQ(fieldsOf(all.at(all.size() - 2).request),
              QStringList({"Oracle", "", "ORCL", "SCOTT", "pw-Secret9", "waits"}));
    EXPECT_EQ(fieldsOf(all.last().request),
              QStringList({"Oracle fallback", "", "ORCL", "SCOTT", "pw-Secret9", "waits"}));

    settings.kind = DatabaseKind::Db2;
    settings.database = "SAMPLE";
    connectDatabase(session, settings);
    // DB2 connects as the user QTV; oracleUser, still "SCOTT" from above, is not used.
    EXPECT_EQ(fieldsOf(lastOpen().request),
              QStringList({"DB2", "", "SAMPLE", "QTV", "pw-Secret9", "waits"}));
}

TEST_F(ConnectTest, SqlServerRowsHostSplitAndLanguageAfterEveryConnection) {
    struct Case {
        const char* base;
        const char* host;
        const char* database;
    };
    // The host is split off at the first colon: "a:b:c" gives host "a" and database "b:c", and
    // with no colon the host stays empty.
    const Case cases[] = {{"SRV01\\INST:VENDAS", "SRV01\\INST", "VENDAS"},
                          {"VENDAS", "", "VENDAS"},
                          {"a:b:c", "a", "b:c"}};
    settings.kind = DatabaseKind::SqlServer;
    // The first SQL Server driver is made to fail for every case, so each connection ends on the
    // fallback and the event list shows both openings.
    server().failOpen("SQL Server", "no");
    for (const Case& c : cases) {
        settings.database = c.base;
        // Events are cleared for each case, so lastOpen and the index search below see only this
        // connection.
        server().events.clear();
        EXPECT_FALSE(connectDatabase(session, settings).failure);
        const ScriptedEvent open = lastOpen();
        EXPECT_EQ(fieldsOf(open.request), QStringList({"SQL Server fallback", c.host, c.database,
                                                       "QTV", "pw-Secret9", "waits"}));
        // The first opening failed, the second got the language statement at once.
        ASSERT_GE(server().events.size(), 2);
        const auto kinds = [&] {
            QList<ScriptedEvent::Kind> k;
            for (const auto& e : server().events) k << e.kind;
            return k;
        }();
        // The last opening event is the fallback's; the very next event must be the language
        // statement sent directly, before anything else.
        const qsizetype secondOpen = kinds.lastIndexOf(ScriptedEvent::Kind::Open);
        ASSERT_LT(secondOpen + 1, server().events.size());
        EXPECT_EQ(server().events.at(secondOpen + 1).kind, ScriptedEvent::Kind::Direct);
        EXPECT_EQ(server().events.at(secondOpen + 1).text, "SET LANGUAGE 'Brazilian'");
    }

    server().events.clear();
    // The statement is tied to the session's kind, not to connectDatabase: reopening sends it
    // again while the kind is SqlServer, and sends nothing once the kind is Oracle.
    session.connection.open();  // any later opening too
    EXPECT_EQ(server().executed(), QStringList({"SET LANGUAGE 'Brazilian'"}));
    session.kind = DatabaseKind::Oracle;
    server().events.clear();
    session.connection.open();
    EXPECT_TRUE(server().executed().isEmpty());
}

TEST_F(ConnectTest, FailingLanguageStatementFailsTheOpening) {
    settings.kind = DatabaseKind::SqlServer;
    // A failing language statement makes every SQL Server opening count as failed: the first
    // driver once, then the fallback three times. The statement's message is reported, and the
    // connection is left closed.
    server().fail("SET LANGUAGE 'Brazilian'", "language unknown");
    const ConnectionOutcome outcome = connectDatabase(session, settings);
    EXPECT_EQ(openedDrivers(), QStringList({"SQL Server", "SQL Server fallback",
                                            "SQL Server fallback", "SQL Server fallback"}));
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->lastMessage, "language unknown");
    EXPECT_FALSE(session.connection.connected());
}

// The first choice's failure is the real cause more often than the fallback's.
TEST_F(ConnectTest, FailureNamesEveryAttemptsDriverAndMessageInOrder) {
    struct Case {
        DatabaseKind kind;
        int language;
        QList<QPair<QString, QString>> failing;  // driver name, message
        QString expected;                        // %1: the language's heading
    };
    // The expected text is: the lead, the last message, a blank line, the heading, and then each
    // attempt numbered. Runs of attempts with the same driver and message merge into a range such
    // as "2-4", and the extra lines of a message are indented three spaces.
    const Case cases[] = {
        {DatabaseKind::SqlServer,
         1,
         {{"SQL Server", "SSL Provider: certificate verify failed"},
          {"SQL Server fallback", "Can't open lib 'FreeTDS'"}},
         kIntro + "\nCan't open lib 'FreeTDS'\n\n%1\n"
                  "1. SQL Server: SSL Provider: certificate verify failed\n"
                  "2-4. SQL Server fallback: Can't open lib 'FreeTDS'"},
        {DatabaseKind::Firebird,
         2,
         {{"Firebird", "I/O error during \"open\" operation"}},
         kIntro + "\nI/O error during \"open\" operation\n\n%1\n"
                  "1-4. Firebird: I/O error during \"open\" operation"},
        {DatabaseKind::Oracle,
         3,
         {{"Oracle", "ORA-12154: could not resolve\nthe connect identifier"},
          {"Oracle fallback", "no OCI"}},
         kIntro + "\nno OCI\n\n%1\n"
                  "1. Oracle: ORA-12154: could not resolve\n   the connect identifier\n"
                  "2-4. Oracle fallback: no OCI"},
    };
    for (const Case& c : cases) {
        ScriptedSession s;
        s.settings.kind = c.kind;
        for (const auto& [driver, message] : c.failing) s.server().failOpen(driver, message);
        const ConnectionOutcome outcome = connectDatabase(s.session, s.settings);
        ASSERT_TRUE(outcome.failure);
        // The integer in each case selects one of the user text languages; only that language's
        // heading changes the expected text.
        const texts::UserTexts& texts = texts::userTexts(static_cast<Language>(c.language));
        EXPECT_EQ(connectionFailureText(kIntro, *outcome.failure, texts),
                  c.expected.arg(texts.connectionAttempts));
    }
}

TEST_F(ConnectTest, VersionProbe) {
    // These are the two statements the probe sends; the scripted server answers them, or fails
    // them, as each case says.
    const QString versionQuery = "select * FROM GER_DBVERSAO";
    const QString oracleQuery = "select substr(VERSION,1,2) VERSAO from v$instance";
    struct Case {
        DatabaseKind kind;
        QStringList columns;
        QList<QVariantList> rows;
        const char* oracleVersion;  // nullptr: the instance query fails
        const char* version;
        const char* release;
        double oracle;
    };
    // RELEASE wins over RELEASE_BANCO. The Oracle version comes from the instance answer as a
    // whole number: "9." gives 9, while "x1" or a failing query gives -1. A release such as "12a"
    // that is not a number keeps the starting "old" while the version is still read. No rows gives
    // "" and "0". DB2 ignores the instance answer and gives 0.
    const Case cases[] = {
        {DatabaseKind::Oracle, {"VERSAO", "RELEASE"}, {{"6.10", 42}}, "19", "6.10", "42", 19},
        {DatabaseKind::Oracle, {"VERSAO", "RELEASE_BANCO"}, {{"6.10", 7}}, "11", "6.10", "7", 11},
        {DatabaseKind::Oracle,
         {"VERSAO", "RELEASE_BANCO", "RELEASE"},
         {{"6.10", 7, 8}},
         "12",
         "6.10",
         "8",
         12},
        {DatabaseKind::Oracle, {"VERSAO", "RELEASE"}, {{5.5, "3"}}, nullptr, "5.5", "3", -1},
        {DatabaseKind::Oracle, {"VERSAO", "RELEASE"}, {{"6.10", 1}}, "9.", "6.10", "1", 9},
        {DatabaseKind::Oracle, {"VERSAO", "RELEASE"}, {{"6.10", 1}}, "x1", "6.10", "1", -1},
        {DatabaseKind::Oracle, {"VERSAO", "RELEASE"}, {{"6.10", "12a"}}, "19", "6.10", "old", -1},
        {DatabaseKind::Oracle, {"VERSAO", "RELEASE"}, {}, "19", "", "0", 19},
        {DatabaseKind::Db2, {"VERSAO", "RELEASE"}, {{"6.10", 5}}, "19", "6.10", "5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns.join(",").toStdString() + " " +
                     (c.oracleVersion ? c.oracleVersion : "fails"));
        ScriptedSession s;
        s.settings.kind = c.kind;
        s.server().answer(versionQuery, c.columns, c.rows);
        if (c.oracleVersion)
            s.server().answer(oracleQuery, {"VERSAO"}, {{c.oracleVersion}});
        else
            s.server().fail(oracleQuery, "ORA-00942: table or view does not exist");
        EXPECT_FALSE(connectDatabase(s.session, s.settings).failure);
        // The starting values {"old", "old"} and -1 show which fields a case leaves untouched.
        const VersionProbe probe = probeVersion(s.session, {{"old", "old"}, -1});
        EXPECT_EQ(probe.database.version, QString(c.version));
        EXPECT_EQ(probe.database.release, QString(c.release));
        EXPECT_EQ(probe.oracleVersion, c.oracle);
    }
}

TEST_F(ConnectTest, MissingVersionTableKeepsValues) {
    settings.kind = DatabaseKind::Db2;
    // When the version table query fails, all three values given to the probe come back unchanged,
    // including the Oracle version 3 on DB2.
    server().fail("select * FROM GER_DBVERSAO", "SQL0204N GER_DBVERSAO is an undefined name");
    EXPECT_FALSE(connectDatabase(session, settings).failure);
    const VersionProbe probe = probeVersion(session, {{"v", "r"}, 3});
    EXPECT_EQ(probe.database.version, "v");
    EXPECT_EQ(probe.database.release, "r");
    EXPECT_EQ(probe.oracleVersion, 3);
}

// The real drivers: a missing Qt plugin or ODBC driver is named, the password never appears,
// and the fallback order goes on.
TEST(ConnectQtDrivers, MissingDriversAreNamedAndThePasswordNeverShows) {
    DatabaseSession session(qtBackendFactory());
    ConnectionSettings settings;
    settings.password = "Pw-never-shown-42";
    settings.database = "host:base";
    // This names an ODBC driver that does not exist; the check after the loop expects that name in
    // the failure text.
    qputenv("QV_ODBC_FREETDS", "No Such ODBC Driver");
    // The same options string is set for all three variables, so none of the drivers is left with
    // an option that could hide the driver failure being checked.
    for (const char* options :
         {"QV_ODBC_SQLSERVER_OPTIONS", "QV_ODBC_FREETDS_OPTIONS", "QV_ODBC_ORACLE_OPTIONS"})
        qputenv(options, "TrustServerCertificate=yes;Encrypt=optional");
    QString shown;
    // Both kinds must fail on this machine's real drivers, and each failure text must name the Qt
    // ODBC plugin, QODBC.
    for (DatabaseKind kind : {DatabaseKind::Oracle, DatabaseKind::SqlServer}) {
        settings.kind = kind;
        const ConnectionOutcome outcome = connectDatabase(session, settings);
        ASSERT_TRUE(outcome.failure);
        shown =
            connectionFailureText(kIntro, *outcome.failure, texts::userTexts(Language::Portuguese));
        EXPECT_TRUE(shown.startsWith(kIntro + "\n"));
        EXPECT_TRUE(shown.contains("QODBC")) << shown.toStdString();
        EXPECT_FALSE(shown.contains("Pw-never-shown-42"));
    }
    // This runs after the loop, so shown holds the SQL Server text, where the missing driver's
    // name must appear.
    EXPECT_TRUE(shown.contains("No Such ODBC Driver")) << shown.toStdString();
    // The variables are cleared so that later tests in the same process see the default drivers.
    qunsetenv("QV_ODBC_FREETDS");
    for (const char* options :
         {"QV_ODBC_SQLSERVER_OPTIONS", "QV_ODBC_FREETDS_OPTIONS", "QV_ODBC_ORACLE_OPTIONS"})
        qunsetenv(options);
}

}  // namespace
}  // namespace qv::db
