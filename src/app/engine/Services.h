#pragma once
// What the start-up and the run preparation call outside the application shell. The window and
// the command line use defaultServices(); tests replace single pieces.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/engine/ApplicationState.h"
#include "db/RunLock.h"
#include "runner/Runner.h"

namespace qv::app {

// Why a press of the run button ended before the runner took over.
enum class PreparationStop {
    NotConnected,  // the connection failed; its dialog has been shown
    Declined,      // a version confirmation was not answered Yes
    LockHeld,      // another run holds the database's run lock; the error has been shown
    Interrupted,   // a signal ended the wait for the run lock
};

// How a press of the run button ended: stopped by its preparation, or run by the runner.
struct RunAttempt {
    std::optional<PreparationStop> stop;
    RunResult run;  // the runner's result when there was no stop

    static RunAttempt stopped(PreparationStop why) { return {why, {}}; }
    static RunAttempt ran(const RunResult& result) { return {std::nullopt, result}; }
    // An error that ended the run or the press itself; `run.error` tells it.
    static RunAttempt failed(const QString& error) { return ran({RunOutcome::Error, {}, error}); }

    bool stoppedBy(PreparationStop why) const { return stop == why; }
    bool ranTo(RunOutcome outcome) const { return !stop && run.outcome == outcome; }
};

struct Services {
    // Reads conexao.dat and senhabd.dat of the start folder.
    std::function<void(ApplicationState&, const QString& startFolder)> readSettings;
    // Connects and reads the version; false once the user has seen the failure.
    std::function<bool(ApplicationState&)> connect;
    // Takes the database's run lock for the state's connected session; held until the outcome
    // is destroyed. Without a lock or a holder the run goes on unlocked, and the window says
    // nothing of it (the command line warns).
    std::function<db::RunLockOutcome(ApplicationState&)> lockDatabase;
    // The command list of a run.
    std::function<QStringList()> commandList;
    // Runs the command list on the session; an error that ends the run is reported, not thrown.
    std::function<RunResult(db::DatabaseSession&, const QStringList& lines, const RunOptions&,
                            UserInterface&)>
        runScript;
    // The workstation's clock, for the log name.
    std::function<QDateTime()> now;
};

// The real settings reader, connection, embedded script and runner.
Services defaultServices();

}  // namespace qv::app
