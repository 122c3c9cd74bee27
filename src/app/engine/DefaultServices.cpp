/*
 * Wires the production services: the settings reader, the connection, the run lock, the embedded
 * script and the runner, bound to the system's environment and clock.
 */
#include <QDateTime>

#include "app/engine/DatabaseStartup.h"
#include "app/engine/RunLockStep.h"
#include "app/engine/Services.h"
#include "runner/RunEnvironment.h"
#include "runner/Runner.h"
#include "script/Scripts.h"

namespace qv::app {

Services defaultServices() {
    Services s;
    s.readSettings = readSettingsInto;
    s.connect = connectAndReadVersion;
    s.lockDatabase = lockDatabase;
    s.commandList = [] { return embeddedScriptLines(); };
    s.runScript = [](db::DatabaseSession& session, const QStringList& lines,
                     const RunOptions& options, UserInterface& ui) {
        // A fresh system environment is taken on every run.
        return qv::runScript(session, lines, options, RunEnvironment::system(), ui);
    };
    s.now = [] { return QDateTime::currentDateTime(); };
    return s;
}

}  // namespace qv::app
