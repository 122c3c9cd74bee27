#pragma once
// The state that the start-up, run preparation, runner and ledger share: the fields of the main
// window, kept apart from any widget so that the window, the command-line front end and the
// tests all drive the same engine.

#include <QString>
#include <QStringList>
#include <memory>

#include "core/DatabaseKind.h"
#include "core/UserInterface.h"
#include "db/DatabaseSession.h"

namespace qv {

// The runner's integer names for the kinds, until it reads the session's DatabaseKind.
enum : int { bdInterbase = 0, bdOracle = 1, bdDB2 = 2, bdSQLServer = 3 };

// The session's kind as the integer the runner still reads and its tests still set.
class KindAsInteger {
  public:
    explicit KindAsInteger(DatabaseKind& kind) : kind_(&kind) {}
    KindAsInteger(const KindAsInteger&) = delete;
    KindAsInteger& operator=(const KindAsInteger&) = delete;
    KindAsInteger& operator=(int kind) {
        *kind_ = static_cast<DatabaseKind>(kind);
        return *this;
    }
    operator int() const { return static_cast<int>(*kind_); }
    explicit operator DatabaseKind() const { return *kind_; }

  private:
    DatabaseKind* kind_;
};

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
    KindAsInteger BancoDados{session.kind};

    // Private fields of the window, in declaration order.
    int iPvIdioma = 0;
    QString BaseDados;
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
