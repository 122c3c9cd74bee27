#pragma once
// The state that the start-up, connection set-up, run preparation, runner, ledger and
// translation share: the fields of the main window, kept apart from any widget so that the
// window, the command-line front end and the tests all drive the same engine.

#include <QString>
#include <QStringList>
#include <memory>

#include "core/UserInterface.h"
#include "db/DatabaseSession.h"

namespace qv {

// DBMS kinds held in BancoDados.
enum : int { bdInterbase = 0, bdOracle = 1, bdDB2 = 2, bdSQLServer = 3 };

class Principal {
  public:
    // `factory` makes the driver backends; `ui` is whoever shows dialogs and progress.
    Principal(std::shared_ptr<db::BackendFactory> factory, UserInterface& ui);

    UserInterface& ui() { return *ui_; }
    void setUi(UserInterface& ui) { ui_ = &ui; }

    // The session, and the names the window's components had while code still uses them.
    db::DatabaseSession session;
    db::Connection& SQLConnection = session.connection;
    db::DataSet& SQL = session.statement;
    db::DataSet& SQL2 = session.lookUp;
    db::StoredProc& SQLStoredProc1 = session.procedure;

    // Private fields of the window, in declaration order.
    int iPvIdioma = 0;
    int BancoDados = bdInterbase;
    QString BaseDados;
    QString DriverBanco;
    QStringList StringComandos;
    bool bPvBrovikIndices = false;
    bool bPvTiraTry = false;
    QString sPvMsgErroBD;
    QString sPvMsgVersaoIncorreta;
    QString sPvMsgVersaoTeste;
    QString sPvMsgDataValidade;
    QString sPvMsgComando;
    QString sPvMsgErro;
    QString sPvMsgBase;
    QString sPvMsgData;
    QString sPvMsgErroAbrirLog;
    QString sPvUsuarioOracle;
    QString sPvNomeLog;
    QString sPvReleaseAtual;
    double dPvVersaoOracle = 0.0;

    // Public fields.
    bool UsuarioPadraoFirebird = false;
    QString SenhadoBanco;

    // Program-wide values of the original unit; one engine per process, so they live here.
    // Idioma is the build-time constant qv::Idioma (script/Idioma.h).
    QString VersaoBancoAtual;
    bool ModoAutomatico = false;

  private:
    UserInterface* ui_;
};

}  // namespace qv
