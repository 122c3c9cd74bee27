#pragma once
// An application state on a scripted server with services that record their calls.

#include <QDateTime>
#include <memory>

#include "app/RecordingUi.h"
#include "app/engine/ApplicationState.h"
#include "app/engine/Services.h"
#include "support/ScriptedBackend.h"

namespace qv::test {

struct EngineFixture {
    std::shared_ptr<db::ScriptedFactory> factory = std::make_shared<db::ScriptedFactory>();
    RecordingUi ui;
    app::ApplicationState state{factory, ui};

    bool connects = true;
    int connectCalls = 0;
    QStringList settingsRead;  // start folders handed to the settings reader
    QStringList script{QStringLiteral("X;"), QStringLiteral("Y;")};
    int runs = 0;
    QStringList commandsSeenByRunner;
    RunOptions optionsSeenByRunner;
    QDateTime clock{QDate(2024, 3, 5), QTime(14, 7, 9, 42)};

    db::ScriptedServer& server() { return factory->server(); }

    // The version row that the preparation reads.
    void versionIs(const QString& v) {
        server().answer(QStringLiteral("select VERSAO FROM GER_DBVERSAO"),
                        {QStringLiteral("VERSAO")}, {{v}});
    }

    app::Services services() {
        app::Services s;
        s.readSettings = [this](app::ApplicationState&, const QString& folder) {
            settingsRead << folder;
        };
        s.connect = [this](app::ApplicationState& f) {
            ++connectCalls;
            if (connects) f.session.connection.open();
            return connects;
        };
        // Every run takes the lock unhindered unless a test says otherwise.
        s.lockDatabase = [](app::ApplicationState&) { return db::RunLockOutcome{}; };
        s.commandList = [this] { return script; };
        s.runScript = [this](db::DatabaseSession&, const QStringList& lines,
                             const RunOptions& options, UserInterface&) {
            ++runs;
            commandsSeenByRunner = lines;
            optionsSeenByRunner = options;
            return RunResult{RunOutcome::Completed, options.logFileName, {}};
        };
        s.now = [this] { return clock; };
        return s;
    }
};

}  // namespace qv::test
