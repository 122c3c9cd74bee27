// A lost connection ends the run with one line in the log; a statement the server refuses does
// not.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;

namespace {

// The message of the lost connection. The runner's error wraps it in a text of the run's language.
const QString kLost = QStringLiteral("ORA-03113: end-of-file on communication channel");

// The server's answer to the statement `failing`: the connection lost, or a refusal.
void failWith(db::ScriptedServer& server, const QString& failing, bool lost) {
    // Other statements are left to the server. The failing statement either throws ConnectionLost
    // or is refused as an ordinary system error.
    server.handler = [=](const QString& sql, const db::Params&, db::ResultSet&) {
        if (sql != failing) return false;
        if (lost) throw Error(ErrorCode::ConnectionLost, {kLost});
        throw systemError(QStringLiteral("ORA-00942: table or view does not exist"));
    };
}

}  // namespace

TEST(LostConnection, EndsTheRunWithOneLineAndSendsNothingMore) {
    struct Case {
        const char* name;
        QStringList lines;
        QString failing;  // the statement whose connection is lost; empty: the reopen fails
        QStringList recorded;
    };
    // The failing text has no ';' because on Oracle the terminator is stripped before sending.
    const Case cases[] = {
        {"a statement recorded with its ledger row",
         {"{GUID_A}INSERT INTO T VALUES (1);", "{GUID_B}INSERT INTO T VALUES (2);",
          "{GUID_C}INSERT INTO T VALUES (3);"},
         "INSERT INTO T VALUES (2)",
         {"A"}},
        {"a statement without a GUID",
         {"INSERT INTO T VALUES (1);", "INSERT INTO T VALUES (2);", "INSERT INTO T VALUES (3);"},
         "INSERT INTO T VALUES (2)",
         {}},
        {"a reconnect that cannot open the connection again",
         {"{GUID_A}INSERT INTO T VALUES (1);", "FECHA;", "{GUID_C}INSERT INTO T VALUES (3);"},
         "",
         {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun r(DatabaseKind::Oracle);
        QString message = kLost;
        // With no failing statement, opening the connection fails for the session's driver label,
        // so the reconnect at FECHA cannot open it again.
        if (c.failing.isEmpty()) {
            message = QStringLiteral("ORA-12541: TNS:no listener");
            r.server().failOpen(db::driverLabel(r.session.connection.request), message);
        } else {
            failWith(r.server(), c.failing, true);
        }
        const RunResult result = r.run(c.lines);
        EXPECT_EQ(result.outcome, RunOutcome::Error);
        // The lost-connection text is followed by the server's message, whichever of the two ended
        // the run.
        EXPECT_EQ(result.error, "A conexão com o Banco de Dados foi perdida: " + message);
        EXPECT_EQ(r.failures(), QStringList{"Erro:  " + result.error});
        EXPECT_FALSE(r.sent().contains("INSERT INTO T VALUES (3)"))
            << r.sent().join('|').toStdString();
        // A's row was written before the loss. The lost statement's own row never is.
        EXPECT_EQ(r.recordedGuids(), c.recorded);
    }
}

TEST(LostConnection, ARefusedStatementIsReportedAndTheRunGoesOn) {
    ScriptedRun r(DatabaseKind::Oracle);
    failWith(r.server(), "INSERT INTO T VALUES (2)", false);
    const RunResult result =
        r.run({"{GUID_A}INSERT INTO T VALUES (1);", "{GUID_B}INSERT INTO T VALUES (2);",
               "{GUID_C}INSERT INTO T VALUES (3);"});
    // A refused statement is counted as a failure but does not end the run. C is still sent and
    // recorded, while B's row is skipped.
    EXPECT_EQ(result.outcome, RunOutcome::CompletedWithFailures);
    EXPECT_EQ(r.failures().size(), 1);
    EXPECT_TRUE(r.sent().contains("INSERT INTO T VALUES (3)"));
    EXPECT_EQ(r.recordedGuids(), (QStringList{"A", "C"}));
}

// The Spanish log says it in Spanish.
TEST(LostConnection, ToldInTheRunsLanguage) {
    ScriptedRun r(DatabaseKind::Oracle);
    r.setLanguage(Language::Spanish);
    failWith(r.server(), "INSERT INTO T VALUES (1)", true);
    const RunResult result = r.run({"INSERT INTO T VALUES (1);"});
    // The lost-connection text follows the run's language, while the server message is appended
    // unchanged.
    EXPECT_EQ(result.error, "Se perdió la conexión con el Banco de Datos: " + kLost);
}
