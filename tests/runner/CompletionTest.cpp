// The end of a run that worked through its last line.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/Completion.h"
#include "runner/RunnerFixture.h"

using namespace qv;
using namespace qv::test;

// The completion step sends the query for invalid triggers, then sends each returned text exactly
// as given. Each one fails with ORA-04098, yet the run still ends Completed and nothing is logged
// as an error. opens() stays 0, so the connection is not reopened.
TEST(Completion, OracleRecompilesInvalidTriggersSilently) {
    ScriptedRun r(DatabaseKind::Oracle);
    r.server().answer(
        invalidTriggersSql(), {"X"},
        {{"alter trigger A compile"}, {"alter trigger B compile"}, {"alter trigger C compile"}});
    for (const char* name : {"A", "B", "C"})
        r.server().fail(QStringLiteral("alter trigger %1 compile").arg(name),
                        "ORA-04098: trigger is invalid");
    const RunResult rep = r.run({});
    EXPECT_EQ(rep.outcome, RunOutcome::Completed);
    EXPECT_EQ(r.sent(), (QStringList{invalidTriggersSql(), "alter trigger A compile",
                                     "alter trigger B compile", "alter trigger C compile"}));
    EXPECT_EQ(r.opens(), 0);
}

// Two runs. In automatic mode the run shows no messages. A Spanish run whose log cannot be opened
// turns that failure into the run's error.
TEST(Completion, AutomaticModeShowsNoMessageAndSpanishOpenFailureIsRaised) {
    ScriptedRun automatic(DatabaseKind::SqlServer);
    automatic.options.automatic = true;
    automatic.run({});
    EXPECT_TRUE(automatic.ui.messages.isEmpty());
    EXPECT_TRUE(automatic.ui.opened.isEmpty());  // Portuguese never opens the log

    ScriptedRun es(DatabaseKind::SqlServer);
    es.setLanguage(Language::Spanish);
    // openSucceeds = false makes every attempt of the recording UI to open the log fail.
    es.ui.openSucceeds = false;
    const texts::UserTexts& spanish = texts::userTexts(Language::Spanish);
    const RunResult rep = es.run({});
    // Shown by the runner, then ending the run: the caller shows it once more.
    EXPECT_EQ(rep.outcome, RunOutcome::Error);
    EXPECT_EQ(rep.error, spanish.cannotOpenLog);
    // The runner shows the error exactly once, and the finished message naming the log file is
    // still shown.
    EXPECT_EQ(es.ui.errors, QStringList{spanish.cannotOpenLog});
    EXPECT_EQ(es.ui.messages,
              QStringList{texts::runFinishedMessage(spanish, es.options.logFileName)});
}
