// The run lock in the runner: its guard around the statements that name the ledger table, and
// its reserved ledger rows, which no statement's GUID can name.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "db/RunLock.h"
#include "runner/Preparation.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;

namespace {

// The statements the server ran and the guard's calls, in order.
QStringList guardedRun(ScriptedRun& r, const QStringList& script,
                       const std::function<void()>& after = {}) {
    // Collects, in the order they happen, the first three space-separated words of each statement
    // the server receives, with the guard's markers mixed in. The handler returns false, which in
    // these tests means it leaves the statement to the server's other answers.
    QStringList seen;
    r.server().handler = [&seen](const QString& sql, const db::Params&, db::ResultSet&) {
        // section(' ', 0, 2) keeps words 0 to 2. "CREATE TABLE T (A INTEGER);" becomes "CREATE
        // TABLE T", while "delete from ger_sql_executado;" has only three words and stays whole.
        seen << sql.section(' ', 0, 2);
        return false;
    };
    // Two callbacks: the first runs before a statement that names the ledger and the second after
    // it. The caller's `after` runs only once "after" has been recorded, so a throw from it still
    // leaves the marker in `seen`.
    r.te.env.ledgerStatements = {[&seen] { seen << "before"; },
                                 [&seen, after] {
                                     seen << "after";
                                     if (after) after();
                                 }};
    r.run(script);
    return seen;
}

}  // namespace

TEST(LedgerStatementGuard, WrapsEveryStatementThatNamesTheLedgerAndNothingElse) {
    ScriptedRun r(DatabaseKind::Firebird);
    const QStringList seen =
        guardedRun(r, {"CREATE TABLE T (A INTEGER);", "delete from ger_sql_executado;",
                       "{GUID_G1}UPDATE GER_SQL_EXECUTADO SET DTA_EXECUCAO = DTA_EXECUCAO;",
                       "INSERT INTO T VALUES (1);"});
    // The lower-case delete is wrapped too. The GUID-marked UPDATE and the runner's ledger insert
    // for it share one before/after pair. The plain CREATE and INSERT INTO T fall outside any
    // pair.
    EXPECT_EQ(seen, (QStringList{"CREATE TABLE T", "before", "delete from ger_sql_executado;",
                                 "after", "before", "UPDATE GER_SQL_EXECUTADO SET",
                                 "insert into GER_SQL_EXECUTADO", "after", "INSERT INTO T"}));
}

// The guard's after-callback throws the lost-reservation error once the DELETE has run. Nothing
// more is sent, and the error text is the log's last line.
TEST(LedgerStatementGuard, ALockLostAfterALedgerStatementEndsTheRun) {
    ScriptedRun r(DatabaseKind::Firebird);
    const QStringList seen =
        guardedRun(r, {"DELETE FROM GER_SQL_EXECUTADO;", "INSERT INTO T VALUES (1);"},
                   [] { throw Error("A reserva do Banco de Dados passou para outra execução"); });
    EXPECT_FALSE(seen.contains("INSERT INTO T"));
    EXPECT_TRUE(r.log().last().contains("A reserva do Banco de Dados passou para outra execução"))
        << r.log().join('\n').toStdString();
}

TEST(LedgerStatementGuard, NoStatementCarriesTheGuidOfAReservedRow) {
    for (const QString& reserved : {db::kHolderRowGuid, db::kLockRowGuid}) {
        // The reserved value without its first and last characters. The four markers offer it
        // whole, shortened, unclosed and with an extra '}'. Whatever GUID preparation reads from
        // them must differ from the reserved value and hold no '}'.
        const QString inner = reserved.mid(1, reserved.size() - 2);
        for (const QString& marker : {"{GUID_" + reserved + "}", "{GUID_" + inner + "}",
                                      "{GUID_" + reserved, "{GUID_" + inner + "}}"}) {
            SCOPED_TRACE(marker.toStdString());
            const PreparedStatement st =
                prepareStatement({marker + "INSERT INTO T VALUES (1);"}, 0, PreparationContext{});
            EXPECT_NE(st.guid, reserved);
            EXPECT_FALSE(st.guid.contains('}'));
        }
    }
}
