/*
 * Checks the preparation done on each press of the run button before the script runner is called.
 * prepareAndRun connects through the services and takes the run lock. It then reads the version
 * and release, may ask a version confirmation, probes the index tablespace for some kinds and
 * clears reserved ledger rows. Finally it hands the runner a fresh command list, a new log name
 * and options copied from the state. The scripted server records every statement sent and the
 * recording interface answers questions from a queue, so each test checks both what was decided
 * and what reached the database.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/EngineFixture.h"
#include "app/engine/RunPreparation.h"
#include "common/QtPrinters.h"

using namespace qv;
using namespace qv::app;
using Kind = db::ScriptedEvent::Kind;

namespace {

struct RunPreparationTest : ::testing::Test {
    test::EngineFixture fx;
    // Each press builds the services anew from the fixture, so changes to connects, script or
    // clock made between presses take effect.
    RunAttempt press() { return prepareAndRun(fx.state, fx.services()); }
    QStringList sent() const { return fx.factory->server().executed(); }
};

// These texts must match exactly, double space included, because the server's answers and failures
// are keyed by them and the tests count them among the statements sent.
const QString kOracleProbe =
    "select TABLESPACE_NAME  from DBA_DATA_FILES where TABLESPACE_NAME = 'BROVIKINDICES'";
const QString kSqlServerProbe =
    "select name  from sys.database_files where upper(name) = 'BROVIKINDICES'";

}  // namespace

// Log names use year, month, day, hour, minute, second and three-digit milliseconds: 2024-03-05
// 14:07:09.042 gives 20240305140709042.
TEST(RunPreparationTexts, LogNameCarriesMillisecondsAndConfirmationsUseCrLf) {
    EXPECT_EQ(logFileNameAt(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42))),
              "LogExecucao_20240305140709042.txt");
    EXPECT_EQ(logFileNameAt(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999))),
              "LogExecucao_20251231235959999.txt");

    // Split on CRLF, the 2.12 text has eight lines and the 3.01U02 text six, with blank lines kept
    // as empty entries.
    const QStringList first = texts::versionConfirmation212().split("\r\n");
    ASSERT_EQ(first.size(), 8);
    EXPECT_EQ(first[0],
              "Assista ao tutorial <Novo Processo de Serviços Periódicos>, "
              "disponibilizado com o pacote desta versão.");
    EXPECT_EQ(first[1], "");
    EXPECT_EQ(first[5], "TODOS OS CLIENTES DEVEM EXECUTAR ESTE PROCESSO!");
    EXPECT_EQ(first[7], "Deseja continuar com a execução do script?");
    const QStringList second = texts::versionConfirmation301U02().split("\r\n");
    ASSERT_EQ(second.size(), 6);
    EXPECT_EQ(second[1], " Esse processo poderá demorar alguns minutos. ");
    EXPECT_EQ(second[2], " O conversor foi disponibilizado juntamente com o pacote da versão. ");
    EXPECT_EQ(second[4], "");
    for (const QString& text :
         {texts::versionConfirmation212(), texts::versionConfirmation301U02()}) {
        // Equal counts mean every line feed is preceded by a carriage return.
        EXPECT_EQ(text.count('\n'), text.count("\r\n"));  // no lone line feed
        EXPECT_FALSE(text.endsWith('\n'));
    }
}

TEST_F(RunPreparationTest, TheRunnerGetsTheWindowStateAsItsOptions) {
    for (int language : {1, 2, 3}) {
        test::EngineFixture f;
        f.state.language = static_cast<Language>(language);
        f.state.session.kind = DatabaseKind::Db2;
        f.state.settings.database = "/data/demo.fdb";
        f.state.version.version = "5.17";
        // A fractional value shows that the Oracle version reaches the options unrounded.
        f.state.oracleVersion = 11.2;
        f.state.reportToleratedFailures = true;
        f.state.indexSpace = true;
        f.state.automatic = true;
        EXPECT_TRUE(prepareAndRun(f.state, f.services()).ranTo(RunOutcome::Completed));
        const RunOptions& o = f.optionsSeenByRunner;
        // The name comes from the fixture's clock, 2024-03-05 14:07:09.042.
        EXPECT_EQ(f.state.logFileName, "LogExecucao_20240305140709042.txt");
        EXPECT_EQ(o.logFileName, f.state.logFileName);
        EXPECT_EQ(o.language, static_cast<Language>(language));
        EXPECT_EQ(o.texts.errorLabel, texts::userTexts(o.language).errorLabel);
        EXPECT_EQ(o.databaseName, "/data/demo.fdb");
        EXPECT_EQ(o.databaseVersion, "5.17");
        EXPECT_EQ(o.oracleVersion, 11.2);
        EXPECT_TRUE(o.indexSpace);
        EXPECT_TRUE(o.reportToleratedFailures);
        EXPECT_TRUE(o.automatic);
        EXPECT_EQ(f.state.session.kind, DatabaseKind::Db2);
    }
}

// With no connection nothing is sent, asked or run, and the command list stays empty. The log name
// is made before the connection is tried, so it is set anyway.
TEST_F(RunPreparationTest, FailedConnectionEndsBeforeAnyQuery) {
    fx.connects = false;
    EXPECT_TRUE(press().stoppedBy(PreparationStop::NotConnected));
    EXPECT_EQ(fx.runs, 0);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(fx.ui.questions.isEmpty());
    EXPECT_TRUE(fx.state.commandList.isEmpty());
    EXPECT_FALSE(fx.state.logFileName.isEmpty());  // the cancelled attempt's name stays
}

// Only "2.12" and "3.01U02" exactly ask a question; a trailing space, a suffix or a lower-case
// letter passes without one. A No stops the run as Declined, while a Yes, or no question at all,
// lets it run once.
TEST_F(RunPreparationTest, VersionConfirmationsOnlyForTheExactTexts) {
    struct Case {
        QString version;
        std::vector<Answer> answers;
        int questions;
        std::optional<PreparationStop> stop;
    };
    const Case cases[] = {
        {"2.12", {Answer::Yes}, 1, std::nullopt},
        {"2.12", {Answer::No}, 1, PreparationStop::Declined},
        {"3.01U02", {Answer::Yes}, 1, std::nullopt},
        {"3.01U02", {Answer::No}, 1, PreparationStop::Declined},
        {"2.12 ", {}, 0, std::nullopt},
        {"2.12X", {}, 0, std::nullopt},
        {"3.01u02", {}, 0, std::nullopt},
        {"5.17", {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        test::EngineFixture f;
        f.versionIs(c.version);
        f.ui.answers.assign(c.answers.begin(), c.answers.end());
        const RunAttempt attempt = prepareAndRun(f.state, f.services());
        EXPECT_EQ(attempt.stop, c.stop);
        ASSERT_EQ(f.ui.questions.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(f.ui.questions[0], c.version == "2.12" ? texts::versionConfirmation212()
                                                             : texts::versionConfirmation301U02());
        }
        EXPECT_EQ(f.runs, c.stop ? 0 : 1);
        // The version is read twice, and nothing else reaches the database when declined.
        EXPECT_EQ(f.server().executed().count("select VERSAO FROM GER_DBVERSAO"),
                  c.stop && c.version == "2.12" ? 1 : 2);
        // Whatever the outcome, no statement is left active.
        EXPECT_FALSE(f.state.session.statement.active());
    }
}

// A failing version read is not an error: there is no question and no dialog, and the run
// completes.
TEST_F(RunPreparationTest, UnreadableVersionTableIsPassedOverInSilence) {
    fx.server().fail("select VERSAO FROM GER_DBVERSAO", "table unknown GER_DBVERSAO");
    EXPECT_TRUE(press().ranTo(RunOutcome::Completed));
    EXPECT_TRUE(fx.ui.questions.isEmpty());
    EXPECT_TRUE(fx.ui.errors.isEmpty());
}

// Only Oracle and SqlServer probe; the flag becomes true when the probe returns a row and false
// when it returns none or fails. SqlServer compares upper(name), so "brovikindices" matches. A
// failing probe shows one error naming the view or table plus the driver message, yet the run goes
// on. Other kinds send no probe and leave the flag as it was.
TEST_F(RunPreparationTest, IndexPlacementProbe) {
    struct Case {
        DatabaseKind kind;
        QList<QVariantList> rows;
        bool fails;
        bool flag;
        QString error;
    };
    const Case cases[] = {
        {DatabaseKind::Oracle, {{"BROVIKINDICES"}}, false, true, ""},
        {DatabaseKind::Oracle, {}, false, false, ""},
        {DatabaseKind::Oracle,
         {},
         true,
         false,
         "Erro ao realizar select na view DBA_DATA_FILES.\nORA-00942: table or view does not "
         "exist"},
        {DatabaseKind::SqlServer, {{"brovikindices"}}, false, true, ""},
        {DatabaseKind::SqlServer,
         {},
         true,
         false,
         "Erro ao realizar select na tabela database_files.\nORA-00942: table or view does not "
         "exist"},
        {DatabaseKind::Firebird, {{"x"}}, false, false, ""},
        {DatabaseKind::Db2, {{"x"}}, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        test::EngineFixture f;
        f.state.session.kind = c.kind;
        f.state.indexSpace = true;  // every run decides anew
        // Both probes are scripted in every case, so a probe sent for the wrong kind would be
        // answered and counted.
        for (const QString& probe : {kOracleProbe, kSqlServerProbe}) {
            if (c.fails) {
                f.server().fail(probe, "ORA-00942: table or view does not exist");
            } else {
                f.server().answer(probe, {"NAME"}, c.rows);
            }
        }
        EXPECT_TRUE(prepareAndRun(f.state, f.services()).ranTo(RunOutcome::Completed));
        const bool probes = c.kind == DatabaseKind::Oracle || c.kind == DatabaseKind::SqlServer;
        EXPECT_EQ(f.state.indexSpace, probes ? c.flag : true);
        EXPECT_EQ(f.ui.errors, c.error.isEmpty() ? QStringList{} : QStringList{c.error});
        const QString probe = c.kind == DatabaseKind::Oracle ? kOracleProbe : kSqlServerProbe;
        EXPECT_EQ(f.server().executed().count(probe), probes ? 1 : 0);
        EXPECT_EQ(f.runs, 1);
    }
}

// Each press replaces the command list from the services and makes a new log name from the clock;
// one millisecond later already gives a different name.
TEST_F(RunPreparationTest, EveryPressBuildsAFreshCommandListAndLogName) {
    fx.state.commandList = {"old;"};
    press();
    EXPECT_EQ(fx.commandsSeenByRunner, (QStringList{"X;", "Y;"}));
    const QString firstLog = fx.state.logFileName;
    fx.clock = fx.clock.addMSecs(1);
    fx.script = {};
    const RunAttempt second = press();
    EXPECT_TRUE(fx.commandsSeenByRunner.isEmpty());  // an empty script still reaches the runner
    EXPECT_EQ(fx.runs, 2);
    EXPECT_NE(fx.state.logFileName, firstLog);
    EXPECT_EQ(second.run.logPath, fx.state.logFileName);
}

// A run that waited for the lock while another finished the update decides from what that one
// left: the version, its release and the confirmations are read once the lock is held.
TEST_F(RunPreparationTest, WhatTheRunDecidesIsReadOnceTheLockIsHeld) {
    fx.state.version.version = "5.17";  // as read when the run connected
    app::Services s = fx.services();
    // The state still says 5.17 from connecting, but the lock service rewrites the server to 2.12,
    // release 3. The run then asks the 2.12 confirmation and passes 2.12 on, which shows these
    // values are read after the lock.
    s.lockDatabase = [this](app::ApplicationState&) {
        fx.server().answer("select * FROM GER_DBVERSAO", {"VERSAO", "RELEASE_BANCO"},
                           {{"2.12", 3}});
        fx.versionIs("2.12");
        return db::RunLockOutcome{};
    };
    fx.ui.answers = {Answer::Yes};
    EXPECT_TRUE(prepareAndRun(fx.state, s).ranTo(RunOutcome::Completed));
    EXPECT_EQ(fx.optionsSeenByRunner.databaseVersion, "2.12");
    EXPECT_EQ(fx.state.version.release, "3");
    EXPECT_EQ(fx.ui.questions.size(), 1);
}

// The lock's outcomes: held elsewhere stops the run with the holder named; a signal in the
// wait stops it in silence; no lock to be had lets it go on without a dialog of its own.
TEST_F(RunPreparationTest, TheLockStopsTheRunOnlyWhenHeldOrInterrupted) {
    // A holder stops the run with one error and an interruption stops it with none. Offered false
    // or a problem text lets the run go on with no error, message or question of its own.
    struct Case {
        const char* name;
        std::function<db::RunLockOutcome()> outcome;
        std::optional<PreparationStop> stop;
        int errors;
    };
    // outcome turns a setter into a function that returns a default RunLockOutcome with that one
    // field changed.
    const auto outcome = [](std::function<void(db::RunLockOutcome&)> set) {
        return [set] {
            db::RunLockOutcome o;
            set(o);
            return o;
        };
    };
    const Case cases[] = {
        {"held", outcome([](auto& o) {
             o.heldBy = db::LockHolder{"estacao-7", 4242, "quorvane", {}, {}};
         }),
         PreparationStop::LockHeld, 1},
        {"interrupted", outcome([](auto& o) { o.interrupted = true; }),
         PreparationStop::Interrupted, 0},
        {"not offered", outcome([](auto& o) { o.offered = false; }), std::nullopt, 0},
        {"failed", outcome([](auto& o) { o.problem = "ORA-06550"; }), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::EngineFixture f;
        app::Services s = f.services();
        // c is captured by reference, and it lives for the whole loop iteration in which these
        // services are used.
        s.lockDatabase = [&c](app::ApplicationState&) { return c.outcome(); };
        EXPECT_EQ(prepareAndRun(f.state, s).stop, c.stop);
        EXPECT_EQ(f.runs, c.stop ? 0 : 1);
        EXPECT_EQ(f.ui.errors.size(), c.errors);
        EXPECT_TRUE(f.ui.messages.isEmpty());
        EXPECT_TRUE(f.ui.questions.isEmpty());
    }
}

// The rows that earlier versions reserved in the ledger go once the run really starts, in a
// transaction of their own; a declined run leaves them.
TEST_F(RunPreparationTest, ReservedLedgerRowsGoWhenTheRunStarts) {
    // The count query reports two reserved rows. The delete and its single commit are sent only
    // after a Yes, never after a No.
    const QString count =
        "SELECT COUNT(*) FROM GER_SQL_EXECUTADO WHERE GUID_SQL LIKE '{QUORVANE:%'";
    const QString remove = "DELETE FROM GER_SQL_EXECUTADO WHERE GUID_SQL LIKE '{QUORVANE:%'";
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        test::EngineFixture f;
        f.versionIs("2.12");
        f.server().answer(count, {"N"}, {{2}});
        f.ui.answers = {answer};
        prepareAndRun(f.state, f.services());
        const QStringList sent = f.server().executed();
        EXPECT_EQ(sent.count(remove), answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(f.server().count(Kind::Commit), answer == Answer::Yes ? 1 : 0);
    }
    test::EngineFixture none;  // nothing to remove: nothing written
    // The count query is not scripted here, so not even a Begin is sent.
    prepareAndRun(none.state, none.services());
    EXPECT_EQ(none.server().count(Kind::Begin), 0);
}
