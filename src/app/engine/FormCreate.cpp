#include "app/engine/FormCreate.h"

#include "db/ConnectionSettings.h"
#include "runner/Messages.h"

namespace qv::app {

namespace {

void setPortugueseTexts(Principal& frm, Captions& captions) {
    captions.labDescr = QStringLiteral("Atualizando Banco de Dados");
    frm.sPvMsgErroBD = QStringLiteral("Erro tentando conectar com o Banco de Dados");
    frm.sPvMsgVersaoIncorreta = QStringLiteral(
        "Versão do Banco de Dados Incorreta!\nVersão Atual do Banco [%s] \nVersão esperada "
        "[%s].\nProcesso será encerrado!");
    frm.sPvMsgVersaoTeste = msgVersaoTeste(1);
    frm.sPvMsgDataValidade = msgDataValidade(1);
    frm.sPvMsgComando = QStringLiteral("Comando:");
    frm.sPvMsgErro = QStringLiteral("Erro:");
    frm.sPvMsgBase = QStringLiteral("Base");
    frm.sPvMsgData = QStringLiteral("Data");
    frm.sPvMsgErroAbrirLog = QStringLiteral("Não foi possível abrir o arquivo de LOG!");
    captions.btnExecutar = QStringLiteral("Executar");
    captions.btnFechar = QStringLiteral("Fechar");
    captions.window = QStringLiteral("Quorvane");
}

void setSpanishTexts(Principal& frm, Captions& captions) {
    captions.labDescr = QStringLiteral("Actualizando Banco de Datos");
    frm.sPvMsgErroBD = QStringLiteral("Error al intentar conectar con el Banco de Datos");
    frm.sPvMsgVersaoIncorreta = QStringLiteral(
        "¡Versión del Banco de Datos Incorrecta!\nVersión Actual del Banco [%s] \nVersión "
        "esperada [%s].\n¡Proceso será cerrado!");
    frm.sPvMsgVersaoTeste = msgVersaoTeste(2);
    frm.sPvMsgDataValidade = msgDataValidade(2);
    frm.sPvMsgComando = QStringLiteral("Comando:");
    frm.sPvMsgErro = QStringLiteral("Error:");
    frm.sPvMsgBase = QStringLiteral("Base");
    frm.sPvMsgData = QStringLiteral("Fecha");
    frm.sPvMsgErroAbrirLog = QStringLiteral("¡No fue posible abrir el fichero de LOG!");
    captions.btnExecutar = QStringLiteral("Ejecutar");
    captions.btnFechar = QStringLiteral("Cerrar");
    captions.window = QStringLiteral("Actualiza Base de Datos (Script)");
}

}  // namespace

void FormCreate(Principal& frm, Captions& captions, int idioma) {
    const db::ConnectionSettings defaults;
    frm.sPvUsuarioOracle = defaults.oracleUser;
    frm.SenhadoBanco = defaults.password;
    frm.iPvIdioma = idioma;
    if (frm.iPvIdioma == 1) setPortugueseTexts(frm, captions);
    if (frm.iPvIdioma == 2) setSpanishTexts(frm, captions);
}

}  // namespace qv::app
