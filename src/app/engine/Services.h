#pragma once
// What the start-up and the run preparation call outside the application shell. The window and
// the command line use defaultServices(); tests replace single pieces.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/state/Principal.h"

namespace qv::app {

// How a press of the run button ended.
enum class RunResult {
    NotConnected,           // the connection failed; its dialog has been shown
    Declined,               // a version confirmation was not answered Yes
    Completed,              // the log holds only its header
    CompletedWithFailures,  // the log holds failures
    StoppedEarly,           // the runner stopped at a header directive
    Error,                  // the runner ended with an error
    Interrupted,            // the user asked the run to stop; it ended quietly
};

struct RunReport {
    RunResult result = RunResult::NotConnected;
    QString logPath;  // where the runner wrote its log; empty when it did not run
    QString error;    // the message of the error that ended the run
};

struct Services {
    // Reads conexao.dat and senhabd.dat of the start folder.
    std::function<void(Principal&, const QString& startFolder)> readSettings;
    // Connects and reads the version; false once the user has seen the failure.
    std::function<bool(Principal&)> connect;
    // The command list of a run.
    std::function<QStringList()> commandList;
    // Runs StringComandos; an error that ends the run is reported, not thrown.
    std::function<RunReport(Principal&)> runScript;
    // The workstation's clock, for the log name.
    std::function<QDateTime()> now;
};

// The real settings reader, connection, embedded script and runner.
Services defaultServices();

}  // namespace qv::app
