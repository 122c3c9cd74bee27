#pragma once
// The database layer's start-up steps on the application state.

#include <QString>

#include "app/engine/ApplicationState.h"
#include "db/ConnectionSettings.h"

namespace qv::app {

// Reads conexao.dat and senhabd.dat of `startFolder` into the state's settings and session kind;
// what the files said before a SettingsError is kept.
void readSettingsInto(ApplicationState& state, const QString& startFolder);

// The settings a connection is made with: the state's, for the session's kind.
db::ConnectionSettings settingsOf(const ApplicationState& state);

// Connects the state's session and reads the database's version into the state.
// False, once the user has seen the failure, when every attempt failed.
bool connectAndReadVersion(ApplicationState& state);

// Reads the version, the release and Oracle's version of the state's connected session again.
void readDatabaseVersion(ApplicationState& state);

// Closes the state's session; a failure to close is passed over.
void closeConnection(ApplicationState& state);

}  // namespace qv::app
