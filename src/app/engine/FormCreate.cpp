/*
 * Prepares the main window's state at creation: connection defaults, the language number, and
 * message fields and captions from that language's texts.
 */
#include "app/engine/FormCreate.h"

#include "core/texts/UserTexts.h"
#include "db/ConnectionSettings.h"

namespace qv::app {

namespace {

// The window state keeps the texts for the code that still reads them from there.
void setTexts(Principal& frm, Captions& captions, const texts::UserTexts& texts) {
    captions.labDescr = texts.updatingDatabase;
    frm.sPvMsgErroBD = texts.connectionFailed;
    frm.sPvMsgVersaoIncorreta = texts.wrongDatabaseVersion;
    frm.sPvMsgVersaoTeste = texts.testVersionQuestion;
    frm.sPvMsgDataValidade = texts.scriptExpired;
    frm.sPvMsgComando = texts.statementLabel;
    frm.sPvMsgErro = texts.errorLabel;
    frm.sPvMsgBase = texts.databaseLabel;
    frm.sPvMsgData = texts.dateLabel;
    frm.sPvMsgErroAbrirLog = texts.cannotOpenLog;
    captions.btnExecutar = texts.runButton;
    captions.btnFechar = texts.closeButton;
    captions.window = texts.windowTitle;
}

}  // namespace

void FormCreate(Principal& frm, Captions& captions, int idioma) {
    // A default-constructed settings object supplies the Oracle user and the password the window
    // starts with.
    const db::ConnectionSettings defaults;
    frm.sPvUsuarioOracle = defaults.oracleUser;
    frm.SenhadoBanco = defaults.password;
    frm.iPvIdioma = idioma;
    // The number is cast to a Language value as it stands, with no range check here.
    setTexts(frm, captions, texts::userTexts(static_cast<Language>(idioma)));
}

}  // namespace qv::app
