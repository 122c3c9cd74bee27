/*
 * Runs the window's first start-up: it resets the flags and the view, reads the settings files if
 * present, connects, shows the database and version, and arms the automatic-run timer when the
 * switches ask for it. It returns the connection result, but the later steps run whether or not
 * the connection succeeded.
 */
#include "app/engine/StartUp.h"

#include <QFileInfo>

#include "app/engine/MarkerFile.h"

namespace qv::app {

namespace {

void readSettingsFiles(ApplicationState& state, const QString& startFolder,
                       const Services& services) {
    // Without the settings file the reader is never called, and the settings keep their earlier
    // values.
    const QFileInfo settings(startFile(startFolder, QString::fromUtf16(kSettingsFileName)));
    if (settings.exists())  // a folder of that name is reported by the reader
        services.readSettings(state, startFile(startFolder, {}));
}

void setAutomaticMode(ApplicationState& state, const StartSwitches& switches, StartupView& view) {
    // Reset first, so a start-up without the switch leaves automatic mode off.
    state.automatic = false;
    if (switches.automatic()) {
        state.automatic = true;
        view.armAutomaticTimer();
    }
}

}  // namespace

bool startUp(ApplicationState& state, const StartSwitches& switches, StartupView& view,
             const Services& services) {
    state.reportToleratedFailures = false;
    view.resetProgress();
    view.forceOuterSize(kOuterWidth, kOuterHeight);
    if (markerFilePresent(switches.startFolder)) state.reportToleratedFailures = true;
    state.settings.defaultFirebirdUser = true;
    readSettingsFiles(state, switches.startFolder, services);
    const bool connected = services.connect(state);
    view.showDatabase(state.settings.database, state.version.version);
    setAutomaticMode(state, switches, view);
    return connected;
}

bool startUpFromCommandLine(ApplicationState& state, const QStringList& params, StartupView& view,
                            const Services& services) {
    return startUp(state, parseStartSwitches(params), view, services);
}

}  // namespace qv::app
