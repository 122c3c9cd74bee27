#include "app/engine/DatabaseStartup.h"

#include "core/texts/DatabaseTexts.h"
#include "db/Connect.h"
#include "db/SettingsFiles.h"
#include "db/VersionProbe.h"

namespace qv::app {

namespace {

void copySettings(Principal& frm, const db::ConnectionSettings& settings) {
    frm.session.kind = settings.kind;
    frm.BaseDados = settings.database;
    frm.sPvUsuarioOracle = settings.oracleUser;
    frm.UsuarioPadraoFirebird = settings.defaultFirebirdUser;
    frm.SenhadoBanco = settings.password;
}

}  // namespace

void readSettingsInto(Principal& frm, const QString& startFolder) {
    try {
        copySettings(frm, db::readSettings(startFolder, frm.iPvIdioma));
    } catch (const db::SettingsError& e) {
        copySettings(frm, e.settingsSoFar());
        throw;
    }
}

db::ConnectionSettings settingsOf(const Principal& frm) {
    db::ConnectionSettings settings;
    settings.kind = frm.session.kind;
    settings.database = frm.BaseDados;
    settings.oracleUser = frm.sPvUsuarioOracle;
    settings.defaultFirebirdUser = frm.UsuarioPadraoFirebird;
    settings.password = frm.SenhadoBanco;
    return settings;
}

bool connectAndReadVersion(Principal& frm) {
    const db::ConnectionOutcome outcome = db::connectDatabase(frm.session, settingsOf(frm));
    if (outcome.failure) {
        frm.ui().showError(db::connectionFailureText(frm.sPvMsgErroBD, *outcome.failure,
                                                     databaseTexts(frm.iPvIdioma)));
        return false;
    }
    const db::VersionProbe probe = db::probeVersion(
        frm.session, {{frm.VersaoBancoAtual, frm.sPvReleaseAtual}, frm.dPvVersaoOracle});
    frm.VersaoBancoAtual = probe.database.version;
    frm.sPvReleaseAtual = probe.database.release;
    frm.dPvVersaoOracle = probe.oracleVersion;
    return true;
}

}  // namespace qv::app
