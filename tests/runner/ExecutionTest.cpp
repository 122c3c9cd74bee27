// What follows a statement on DB2 and Firebird: reconnects, reorganisations, null flags.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;

TEST(Db2, ReconnectsAtTheCountAndAfterManyRenames) {
    ScriptedRun r(DatabaseKind::Db2);
    // Comment first: the count is still 0, so the connection is reopened.
    r.run({"//;", "CREATE TABLE T (A INT);"});
    EXPECT_EQ(r.opens(), 1 + 1);  // + the end of the run

    // After the 1000th statement, and after each following comment that keeps the count.
    ScriptedRun many(DatabaseKind::Db2);
    QStringList lines;
    for (int i = 0; i < 1000; ++i) lines << QStringLiteral("INSERT INTO T VALUES (%1);").arg(i);
    many.run(lines + QStringList{"//;", "//;", "INSERT INTO T VALUES (0);", "//;"});
    EXPECT_EQ(many.opens(), 3 + 1);

    ScriptedRun renames(DatabaseKind::Db2);
    renames.te.env.translate = [](const QString& c, const dialect::TranslationTarget&, Catalog&) {
        dialect::TranslationResult t{.text = c};
        t.db2Renames = 1;
        return t;
    };
    // After the 11th rename the count starts again: ten more do not reconnect.
    QStringList idx;
    for (int i = 0; i < 21; ++i) idx << QStringLiteral("CREATE INDEX I%1 ON T (A);").arg(i);
    renames.run(idx);
    EXPECT_EQ(renames.opens(), 1 + 1);  // after the 11th rename, then the end of the run
}

TEST(Db2, ReorganisationReconnectsAndReportsItsFailure) {
    ScriptedRun r(DatabaseKind::Db2);
    r.te.env.translate = [](const QString& c, const dialect::TranslationTarget&, Catalog&) {
        dialect::TranslationResult t{.text = c};
        t.tableToReorganise = "ABC_ITEM";
        return t;
    };
    r.server().failContaining("ADMIN_CMD", "SQL2306N");
    r.run({"ALTER TABLE ABC_ITEM DROP COLUMN X;"});
    EXPECT_EQ(r.sent(),
              (QStringList{"ALTER TABLE ABC_ITEM DROP COLUMN X;",
                           "CALL ADMIN_CMD('REORG TABLE QTV.ABC_ITEM ALLOW READ ACCESS')"}));
    EXPECT_EQ(r.failures(),
              QStringList{"Comando: CALL ADMIN_CMD('REORG TABLE QTV.ABC_ITEM ALLOW READ ACCESS')  "
                          "Erro:  SQL2306N"});
    EXPECT_EQ(r.opens(), 2);
    EXPECT_EQ(r.ui.memoHistory.last(),
              "CALL ADMIN_CMD('REORG TABLE QTV.ABC_ITEM ALLOW READ ACCESS')");
}

TEST(NullFlag, CatalogueUpdateAndItsFallback) {
    const QString update =
        "update RDB$RELATION_FIELDS set  RDB$NULL_FLAG = 1 where (RDB$FIELD_NAME = 'COL') and  "
        "(RDB$RELATION_NAME = 'TAB')";
    auto translate = [](const QString& c, const dialect::TranslationTarget&, Catalog&) {
        dialect::TranslationResult t{.text = c};
        t.nullabilityChange = dialect::NullabilityChange{"TAB", " COL ", false};
        t.skipExecution = true;
        return t;
    };
    // A server that accepts the catalogue update: the statement itself is withheld.
    ScriptedRun accepts(DatabaseKind::Firebird);
    accepts.te.env.translate = translate;
    accepts.run({"{GUID_N1}ALTER TABLE TAB MODIFY COL NOT NULL;"});
    EXPECT_EQ(accepts.sent(), QStringList{update});
    EXPECT_TRUE(accepts.recordedGuids().isEmpty());

    // Refused: the DDL form; when that fails too, the nullability line with "Erro::  ".
    ScriptedRun refuses(DatabaseKind::Firebird);
    refuses.te.env.translate = translate;
    refuses.server().fail(update,
                          "UPDATE operation is not allowed for system table RDB$RELATION_FIELDS");
    refuses.server().failContaining("SET NOT NULL", "Cannot make field COL of table TAB NOT NULL");
    refuses.run({"ALTER TABLE TAB MODIFY COL NOT NULL;"});
    EXPECT_EQ(refuses.sent(), (QStringList{update, "ALTER TABLE TAB ALTER COL SET NOT NULL"}));
    EXPECT_EQ(refuses.failures(),
              QStringList{"Comando: ALTER TABLE TAB ALTER COL SET NOT NULL  Erro::  Cannot make "
                          "field COL of table TAB NOT NULL"});
}

// A statement with a GUID and its ledger row, as the server sees them: one transaction of their
// own wherever the system keeps DDL inside transactions, and on Oracle for DML; Oracle's DDL
// commits by itself. Inside the limit transaction both simply join it.
namespace {

struct UnitSystem {
    const char* name;
    DatabaseKind kind;
    QString statement;
    bool ownTransaction;
};

struct UnitCase {
    const char* name;
    QString inOwnTransaction;  // the calls, where the statement gets a transaction of its own
    QString engineCommits;     // and on Oracle's DDL
    bool logged;               // the failure line reaches the log
};

// The calls that matter: transactions, the statement ("run"), the ledger row and look-up.
QString unitCalls(const ScriptedRun& r, const QString& sent) {
    QStringList calls;
    for (const auto& e : r.factory->server().events) {
        using Kind = db::ScriptedEvent::Kind;
        if (e.kind == Kind::Begin) calls << "begin";
        if (e.kind == Kind::Commit) calls << "commit";
        if (e.kind == Kind::Rollback) calls << "rollback";
        if (e.kind != Kind::Execute) continue;
        if (e.text == sent) calls << "run";
        if (e.text.startsWith("insert into GER_SQL_EXECUTADO")) calls << "record";
        if (e.text.startsWith("select GUID_SQL from GER_SQL_EXECUTADO")) calls << "look-up";
    }
    return calls.join(' ');
}

}  // namespace

TEST(RecordingUnit, OrderOfCallsOnEverySystem) {
    const UnitSystem systems[] = {
        {"Firebird", DatabaseKind::Firebird, "CREATE TABLE T2 (A INTEGER);", true},
        {"Oracle DML", DatabaseKind::Oracle, "UPDATE T SET N = N + 1 WHERE ID = 1;", true},
        {"Oracle DDL", DatabaseKind::Oracle, "CREATE TABLE T2 (A INTEGER);", false},
        {"DB2", DatabaseKind::Db2, "CREATE TABLE T2 (A INTEGER);", true},
        {"SQL Server", DatabaseKind::SqlServer, "CREATE TABLE T2 (A INTEGER);", true},
    };
    const UnitCase cases[] = {
        {"succeeds", "begin run record commit", "run record", false},
        {"statement fails", "begin run rollback look-up", "run look-up", true},
        {"commit refused", "begin run record commit look-up", "run record", true},
        {"ledger row refused", "begin run record commit", "run record", false},
        {"inside the limit", "begin run record commit", "begin run record commit", false},
    };
    const QString refusal = "deferred check failed";
    for (const UnitSystem& system : systems) {
        for (const UnitCase& c : cases) {
            SCOPED_TRACE(std::string(system.name) + ", " + c.name);
            ScriptedRun r(system.kind);
            const QString sent = system.kind == DatabaseKind::Oracle ? system.statement.chopped(1)
                                                                     : system.statement;
            const QString name(c.name);
            if (name == "statement fails") r.server().fail(sent, refusal);
            if (name == "commit refused") r.factory->commitRefusal = refusal;
            if (name == "ledger row refused")
                r.server().failContaining("insert into GER_SQL_EXECUTADO", "no permission");
            QStringList script{"{GUID_G1}" + system.statement};
            if (name == "inside the limit") script.prepend("MAXIMOREGISTROS=100;");
            r.run(script);

            EXPECT_EQ(unitCalls(r, sent),
                      system.ownTransaction ? c.inOwnTransaction : c.engineCommits);
            const bool logged = c.logged && (system.ownTransaction || name != "commit refused");
            QStringList failures;
            if (logged) failures << " GUID: G1 - Comando: " + sent + "  Erro:  " + refusal;
            // The statement stays applied; the refused row is told at the run's end.
            if (name == "ledger row refused")
                failures << texts::statementsNotRecordedLine(portugueseTexts(), 1, 1, "G1",
                                                             "no permission");
            EXPECT_EQ(r.failures(), failures);
            EXPECT_FALSE(r.session.connection.inTransaction());
        }
    }
}
