// The limit transaction when it ends other than by the check at completion: a refused commit
// before a reconnect or at the end, an early stop, a second limit directive.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "core/texts/UserTexts.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;
using Kind = db::ScriptedEvent::Kind;

namespace {

const QString kRefusal =
    QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_T\" on table \"T\"");
// The line told when the 500-row limit transaction is rolled back.
const QString kRollbackLine =
    texts::limitRolledBackLine(texts::userTexts(Language::Portuguese), 500);

// Keeps only the transaction events, in order, dropping every other kind.
QList<Kind> transactionEvents(const db::ScriptedServer& server) {
    QList<Kind> out;
    for (const auto& e : server.events)
        if (e.kind == Kind::Begin || e.kind == Kind::Commit || e.kind == Kind::Rollback)
            out << e.kind;
    return out;
}

struct ReconnectCase {
    const char* name;
    DatabaseKind kind;
    QStringList trigger;  // the statements that make the run reconnect
    QString failedLine;   // the line that tells the refusal
    // When set, translation asks for a reorganisation of T after each ALTER TABLE.
    bool reorganises = false;
};

void PrintTo(const ReconnectCase& c, std::ostream* os) {
    *os << c.name;
}

// With the directive and the first update, the 998th insert is the 1000th statement.
QStringList thousandInserts() {
    QStringList lines;
    for (int i = 1; i <= 998; ++i) lines << QStringLiteral("INSERT INTO T VALUES (%1);").arg(i);
    return lines;
}

class RefusedCommitBeforeReconnect : public testing::TestWithParam<ReconnectCase> {};

}  // namespace

TEST_P(RefusedCommitBeforeReconnect, IsToldOnItsStatementAndTheRunGoesOnWithoutTheLimit) {
    const ReconnectCase& c = GetParam();
    ScriptedRun r(c.kind);
    if (c.reorganises)
        r.te.env.translate = [](const QString& s, const dialect::TranslationTarget&, Catalog&) {
            dialect::TranslationResult t{.text = s};
            if (s.startsWith("ALTER TABLE")) t.tableToReorganise = "T";
            return t;
        };
    r.factory->commitRefusal = kRefusal;
    // The limit transaction begins at the directive. The trigger statements then make the run
    // reconnect, and the reconnect's commit is refused. The last UPDATE runs afterwards.
    const RunResult rep = r.run(QStringList{"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;"} +
                                c.trigger + QStringList{"UPDATE T SET A = 2;"});
    EXPECT_EQ(rep.outcome, RunOutcome::CompletedWithFailures) << rep.error.toStdString();
    // No limit line at completion: the transaction is gone, nothing was committed implicitly.
    EXPECT_EQ(r.failures(), (QStringList{c.failedLine + "  Erro:  " + kRefusal, kRollbackLine}));
    // The refused commit still counts as a Commit event and is followed by a Rollback. No Begin
    // follows, since the run goes on without the limit.
    EXPECT_EQ(transactionEvents(r.server()),
              (QList<Kind>{Kind::Begin, Kind::Commit, Kind::Rollback}));
    EXPECT_GE(r.opens(), 1);  // the reconnect still happened
    // The statement after the reconnect is still sent, and it is the last one sent.
    EXPECT_EQ(r.sent().last(), "UPDATE T SET A = 2;");
}

INSTANTIATE_TEST_SUITE_P(
    Runner, RefusedCommitBeforeReconnect,
    testing::Values(ReconnectCase{"Fecha", DatabaseKind::SqlServer, {"FECHA;"}, "Comando: FECHA;"},
                    // A refused commit is not the statement's own failure: TRY does not hide it.
                    ReconnectCase{"ToleratedFecha",
                                  DatabaseKind::Firebird,
                                  {"{GUID_F1}TRY FECHA;"},
                                  " GUID: F1 - Comando: FECHA;"},
                    ReconnectCase{"Db2Reorganisation",
                                  DatabaseKind::Db2,
                                  {"ALTER TABLE T DROP COLUMN X;"},
                                  "Comando: ALTER TABLE T DROP COLUMN X;",
                                  true},
                    ReconnectCase{"Db2ThousandthStatement", DatabaseKind::Db2, thousandInserts(),
                                  "Comando: INSERT INTO T VALUES (998);"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerLimit, RefusedCommitAtTheEndIsAnErrorFollowedByTheRollbackLine) {
    for (Language language : {Language::Portuguese, Language::Spanish}) {
        const bool spanish = language == Language::Spanish;
        ScriptedRun r(DatabaseKind::SqlServer);
        r.setLanguage(language);
        r.factory->commitRefusal = kRefusal;
        // The commit refused here is the one that settles the transaction at completion, with no
        // reconnect in between.
        const RunResult rep = r.run({"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;"});
        EXPECT_EQ(rep.outcome, RunOutcome::Error);
        EXPECT_EQ(rep.error, kRefusal);
        const QString rollback =
            spanish ? texts::limitRolledBackLine(texts::userTexts(Language::Spanish), 500)
                    : kRollbackLine;
        // For Spanish the log is read from bin/ under the run's directory, using the options' log
        // file name; Portuguese uses logFile().
        const QString log = spanish ? r.dir.path() + "/bin/" + r.options.logFileName : r.logFile();
        // mid(1) skips the log's first line. The error label and the refusal come next, followed
        // by the rollback line in the run's language.
        EXPECT_EQ(readLog(log).mid(1),
                  (QStringList{r.options.texts.errorLabel + "  " + kRefusal, rollback}));
        EXPECT_TRUE(r.ui.messages.isEmpty());
    }
}

TEST(RunnerLimit, EarlyStopSettlesTheOpenTransactionAsCompletionWould) {
    // 500 rows is at the limit and commits. 501 exceeds it and rolls back with
    // limitExceededLine(500, 501). In both cases the version directive stops the run before the
    // second UPDATE is sent.
    for (const qint64 rows : {500, 501}) {
        ScriptedRun r(DatabaseKind::SqlServer);
        r.options.databaseVersion = "5.16";
        reportRows(r.server(), {{"UPDATE T SET A = 1;", rows}});
        const RunResult rep = r.run({"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;",
                                     "VERSAOBANCO=5.17;", "UPDATE T SET A = 2;"});
        EXPECT_EQ(rep.outcome, RunOutcome::StoppedEarly);
        const bool beyond = rows > 500;
        EXPECT_EQ(transactionEvents(r.server()),
                  (QList<Kind>{Kind::Begin, beyond ? Kind::Rollback : Kind::Commit}));
        EXPECT_EQ(r.failures(),
                  beyond ? QStringList{texts::limitExceededLine(500, 501)} : QStringList{});
        EXPECT_EQ(r.sent(), QStringList{"UPDATE T SET A = 1;"});
    }
}

TEST(RunnerLimit, SecondDirectiveSettlesTheFirstAndCountsItsOwnRows) {
    ScriptedRun r(DatabaseKind::SqlServer);
    // The first limit of 5 sees 6 rows and is rolled back when the second directive arrives. The
    // second limit of 7 sees 3 rows and commits at completion. Only the first limit is reported.
    reportRows(r.server(), {{"UPDATE T SET A = 1;", 6}, {"UPDATE T SET A = 2;", 3}});
    r.run(
        {"MAXIMOREGISTROS=5;", "UPDATE T SET A = 1;", "MAXIMOREGISTROS=7;", "UPDATE T SET A = 2;"});
    EXPECT_EQ(transactionEvents(r.server()),
              (QList<Kind>{Kind::Begin, Kind::Rollback, Kind::Begin, Kind::Commit}));
    EXPECT_EQ(r.failures(), QStringList{texts::limitExceededLine(5, 6)});

    // A directive that ends the limit settles the open transaction and begins none.
    ScriptedRun ends(DatabaseKind::SqlServer);
    ends.run({"MAXIMOREGISTROS=5;", "UPDATE T SET A = 1;", "MAXIMOREGISTROS=0;"});
    EXPECT_EQ(transactionEvents(ends.server()), (QList<Kind>{Kind::Begin, Kind::Commit}));
    // One log line only: the ended limit adds no line.
    EXPECT_EQ(ends.log().size(), 1);
}
