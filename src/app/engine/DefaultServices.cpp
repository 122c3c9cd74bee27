#include <QDateTime>

#include "app/engine/DatabaseStartup.h"
#include "app/engine/Services.h"
#include "runner/ExecutaScript.h"
#include "runner/RunEnvironment.h"
#include "script/Scripts.h"

namespace qv::app {

namespace {

RunResult fromOutcome(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Completed:
            return RunResult::Completed;
        case RunOutcome::CompletedWithFailures:
            return RunResult::CompletedWithFailures;
        case RunOutcome::StoppedEarly:
            return RunResult::StoppedEarly;
        case RunOutcome::Interrupted:
            return RunResult::Interrupted;
        case RunOutcome::Error:
            break;
    }
    return RunResult::Error;
}

RunReport runEmbeddedRunner(Principal& frm) {
    const qv::RunReport run = qv::runScript(frm, RunEnvironment::system());
    return {fromOutcome(run.outcome), run.logPath, run.error};
}

}  // namespace

Services defaultServices() {
    Services s;
    s.readSettings = readSettingsInto;
    s.connect = connectAndReadVersion;
    s.commandList = [] { return montaStringComandos(); };
    s.runScript = runEmbeddedRunner;
    s.now = [] { return QDateTime::currentDateTime(); };
    return s;
}

}  // namespace qv::app
