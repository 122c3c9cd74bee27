// A run that the user interrupts stops at the next statement boundary, quietly.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "core/texts/UserTexts.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;
using Kind = db::ScriptedEvent::Kind;

namespace {

// Each case runs once through the parameterized test below.
struct InterruptionCase {
    const char* name;
    Language language;
    QStringList lines;  // the pause is where the request arrives
    // The log's lines after its first, in order.
    QStringList expected;
    // The statements the server actually received.
    QStringList sent;
};

// Lets gtest print a failing case by its name instead of by its raw bytes.
void PrintTo(const InterruptionCase& c, std::ostream* os) {
    *os << c.name;
}

class RunnerInterruption : public testing::TestWithParam<InterruptionCase> {};

}  // namespace

TEST_P(RunnerInterruption, StopsAtTheNextStatementRollingBackTheLimit) {
    const InterruptionCase& c = GetParam();
    ScriptedRun r(DatabaseKind::Firebird);
    r.setLanguage(c.language);
    bool requested = false;
    // Per the cases, the script's pause line calls env.pause, and from then on env.interrupted
    // reports true, so the statement after the pause is never sent.
    r.te.env.pause = [&](int) { requested = true; };
    r.te.env.interrupted = [&] { return requested; };
    // Quietly: no error, no message shown.
    EXPECT_EQ(r.run(c.lines).outcome, RunOutcome::Interrupted);
    // In Spanish the log is read from bin/ under the run's folder, named by options.logFileName;
    // otherwise r.logFile() gives its path.
    const QString log = c.language == Language::Spanish
                            ? r.dir.path() + "/bin/" + r.options.logFileName
                            : r.logFile();
    // mid(1) drops the log's first line, so only what the run wrote after it is compared.
    EXPECT_EQ(readLog(log).mid(1), c.expected);
    EXPECT_EQ(r.sent(), c.sent);
    EXPECT_EQ(r.server().count(Kind::Commit), 0);
    // Cases with an open limit expect two log lines and so one rollback;
    // "NoLimitAfterTheLastStatement" expects one line and so no rollback.
    EXPECT_EQ(r.server().count(Kind::Rollback), c.expected.size() - 1);
    EXPECT_EQ(r.opens(), 0);  // no completion: no reconnect
    EXPECT_TRUE(r.ui.messages.isEmpty());
    EXPECT_TRUE(r.ui.errors.isEmpty());
    EXPECT_TRUE(r.ui.opened.isEmpty());
    EXPECT_FALSE(r.ui.busy);
}

// The third argument names each instance after its case, so failures read as, for example,
// Runner/RunnerInterruption.SpanishLimitOpen.
INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerInterruption,
    testing::Values(
        InterruptionCase{
            "LimitOpen",
            Language::Portuguese,
            {"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;", "ESPERA;", "UPDATE T SET A = 2;"},
            {texts::limitRolledBackLine(texts::userTexts(Language::Portuguese), 500),
             texts::userTexts(Language::Portuguese).runInterrupted},
            {"UPDATE T SET A = 1;"}},
        InterruptionCase{"SpanishLimitOpen",
                         Language::Spanish,
                         {"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;", "ESPERA;"},
                         {texts::limitRolledBackLine(texts::userTexts(Language::Spanish), 500),
                          texts::userTexts(Language::Spanish).runInterrupted},
                         {"UPDATE T SET A = 1;"}},
        InterruptionCase{"NoLimitAfterTheLastStatement",
                         Language::Portuguese,
                         {"UPDATE T SET A = 1;", "ESPERA;"},
                         {texts::userTexts(Language::Portuguese).runInterrupted},
                         {"UPDATE T SET A = 1;"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerInterruptionOutcome, RequestedBeforeTheFirstStatementRunsNothing) {
    ScriptedRun r(DatabaseKind::SqlServer);
    // The interruption is already requested before the first statement, so not even the limit line
    // takes effect.
    r.te.env.interrupted = [] { return true; };
    const RunResult rep = r.run({"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;"});
    EXPECT_EQ(rep.outcome, RunOutcome::Interrupted);
    EXPECT_EQ(rep.logPath, r.logFile());
    // The language is never set, so the expected failure is the Portuguese interruption text.
    EXPECT_EQ(r.failures(), QStringList{texts::userTexts(Language::Portuguese).runInterrupted});
    // No event at all reached the server: nothing was sent, committed or rolled back.
    EXPECT_TRUE(r.server().events.isEmpty());
}
