/*
 * Fills the shared state from the settings files, connects its session, reads the database's
 * version into the state and closes the session. The session's kind, not the one the files gave,
 * governs the connection.
 */
#include "app/engine/DatabaseStartup.h"

#include <exception>

#include "core/texts/UserTexts.h"
#include "db/Connect.h"
#include "db/SettingsFiles.h"
#include "db/VersionProbe.h"

namespace qv::app {

namespace {

void takeSettings(ApplicationState& state, const db::ConnectionSettings& settings) {
    state.settings = settings;
    state.session.kind = settings.kind;
}

}  // namespace

void readSettingsInto(ApplicationState& state, const QString& startFolder) {
    // On a SettingsError the partial settings are still taken, kind included, before the error
    // goes on to the caller.
    try {
        takeSettings(state, db::readSettings(startFolder));
    } catch (const db::SettingsError& e) {
        takeSettings(state, e.settingsSoFar());
        throw;
    }
}

db::ConnectionSettings settingsOf(const ApplicationState& state) {
    db::ConnectionSettings settings = state.settings;
    // The session's kind wins over what the files said.
    settings.kind = state.session.kind;
    return settings;
}

bool connectAndReadVersion(ApplicationState& state) {
    const db::ConnectionOutcome outcome = db::connectDatabase(state.session, settingsOf(state));
    if (outcome.failure) {
        state.ui().showError(db::connectionFailureText(
            state.texts.connectionFailed, *outcome.failure, texts::userTexts(state.language)));
        // Without a connection the version fields are left as they were.
        return false;
    }
    readDatabaseVersion(state);
    return true;
}

void readDatabaseVersion(ApplicationState& state) {
    // The state's current version values are passed in with the probe.
    const db::VersionProbe probe =
        db::probeVersion(state.session, {state.version, state.oracleVersion});
    state.version = probe.database;
    state.oracleVersion = probe.oracleVersion;
}

void closeConnection(ApplicationState& state) {
    try {
        state.session.connection.close();
    } catch (const std::exception&) {
    }
}

}  // namespace qv::app
