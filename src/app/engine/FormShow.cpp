/*
 * Runs the window's start-up: parses the switches, resets progress and size, notes the debug
 * marker, reads the settings when their file exists, connects, shows the database and arms
 * automatic mode. The connection's result is returned only after the view is updated, whether it
 * succeeded or not.
 */
#include "app/engine/FormShow.h"

#include <QFileInfo>

#include "app/engine/MarkerFile.h"

namespace qv::app {

namespace {

void readSettingsFiles(Principal& frm, const QString& startFolder, const Services& services) {
    // Only existence is checked here; the reader is handed the start folder itself.
    const QFileInfo settings(startFile(startFolder, QString::fromUtf16(kSettingsFileName)));
    if (settings.exists())  // a folder of that name is reported by the reader
        services.readSettings(frm, startFile(startFolder, {}));
}

void setAutomaticMode(Principal& frm, const StartSwitches& switches, StartupView& view) {
    frm.ModoAutomatico = false;
    if (switches.automatic()) {
        frm.ModoAutomatico = true;
        view.armAutomaticTimer();
    }
}

}  // namespace

bool startUp(Principal& frm, const StartSwitches& switches, StartupView& view,
             const Services& services) {
    frm.bPvTiraTry = false;
    view.resetProgress();
    view.forceOuterSize(kOuterWidth, kOuterHeight);
    if (markerFilePresent(switches.startFolder)) frm.bPvTiraTry = true;
    frm.UsuarioPadraoFirebird = true;
    readSettingsFiles(frm, switches.startFolder, services);
    // Metadata fetching is switched off on both queries before the connection is made.
    frm.SQL.getMetadata = false;
    frm.SQL2.getMetadata = false;
    const bool connected = services.connect(frm);
    view.showDatabase(frm.BaseDados, frm.VersaoBancoAtual);
    // Automatic mode is armed even when the connection failed.
    setAutomaticMode(frm, switches, view);
    return connected;
}

bool FormShow(Principal& frm, const QStringList& params, StartupView& view,
              const Services& services) {
    return startUp(frm, parseStartSwitches(params), view, services);
}

}  // namespace qv::app
