// A run that the user interrupts stops at the next statement boundary, quietly.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;
using Kind = db::ScriptedEvent::Kind;

namespace {

struct InterruptionCase {
    const char* name;
    int idioma;
    QStringList lines;  // the pause is where the request arrives
    QStringList expected;
    QStringList sent;
};

void PrintTo(const InterruptionCase& c, std::ostream* os) {
    *os << c.name;
}

class RunnerInterruption : public testing::TestWithParam<InterruptionCase> {};

}  // namespace

TEST_P(RunnerInterruption, StopsAtTheNextStatementRollingBackTheLimit) {
    const InterruptionCase& c = GetParam();
    ScriptedRun r(bdInterbase);
    r.frm.iPvIdioma = c.idioma;
    bool requested = false;
    r.te.env.pause = [&](int) { requested = true; };
    r.te.env.interrupted = [&] { return requested; };
    r.frm.StringComandos = c.lines;
    // The window's entry ends quietly too: no error raised, no message shown.
    EXPECT_EQ(ExecutaScript(r.frm, r.te.env), RunOutcome::Interrupted);
    const QString log = c.idioma == 2 ? r.dir.path() + "/bin/" + r.frm.sPvNomeLog : r.logFile();
    EXPECT_EQ(readLog(log).mid(1), c.expected);
    EXPECT_EQ(r.sent(), c.sent);
    EXPECT_EQ(r.server().count(Kind::Commit), 0);
    EXPECT_EQ(r.server().count(Kind::Rollback), c.expected.size() - 1);
    EXPECT_EQ(r.opens(), 0);  // no completion: no reconnect
    EXPECT_TRUE(r.ui.messages.isEmpty());
    EXPECT_TRUE(r.ui.errors.isEmpty());
    EXPECT_TRUE(r.ui.opened.isEmpty());
    EXPECT_FALSE(r.ui.busy);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerInterruption,
    testing::Values(InterruptionCase{"LimitOpen",
                                     1,
                                     {"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;", "ESPERA;",
                                      "UPDATE T SET A = 2;"},
                                     {"Foi realizado o rollback dos comandos executados desde "
                                      "MAXIMOREGISTROS=500.",
                                      "Execução interrompida pelo usuário."},
                                     {"UPDATE T SET A = 1;"}},
                    InterruptionCase{"SpanishLimitOpen",
                                     2,
                                     {"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;", "ESPERA;"},
                                     {"Se realizó el rollback de los comandos ejecutados desde "
                                      "MAXIMOREGISTROS=500.",
                                      "Ejecución interrumpida por el usuario."},
                                     {"UPDATE T SET A = 1;"}},
                    InterruptionCase{"NoLimitAfterTheLastStatement",
                                     1,
                                     {"UPDATE T SET A = 1;", "ESPERA;"},
                                     {"Execução interrompida pelo usuário."},
                                     {"UPDATE T SET A = 1;"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerInterruptionOutcome, RequestedBeforeTheFirstStatementRunsNothing) {
    ScriptedRun r(bdSQLServer);
    r.te.env.interrupted = [] { return true; };
    const RunReport rep = r.run({"MAXIMOREGISTROS=500;", "UPDATE T SET A = 1;"});
    EXPECT_EQ(rep.outcome, RunOutcome::Interrupted);
    EXPECT_EQ(rep.logPath, r.logFile());
    EXPECT_EQ(r.failures(), QStringList{"Execução interrompida pelo usuário."});
    EXPECT_TRUE(r.server().events.isEmpty());
}
