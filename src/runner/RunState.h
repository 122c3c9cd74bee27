#pragma once
// The state of one run; it lives for one call of the runner only.

#include <QString>
#include <exception>
#include <optional>

#include "db/sql/Connection.h"
#include "runner/RunEnvironment.h"
#include "runner/RunLog.h"

namespace qv {

// A limit transaction rolled back other than by the limit check: completion has nothing left to
// settle, and the log is still to say so (Untold) or has said it (Told).
enum class LimitRollback { None, Untold, Told };

struct RunState {
    int LinhaAtual = 0;
    int InicioComando = 0;  // first line of the statement being processed, for error messages
    QString MensagemErro;   // the error that ended the run, as the user reads it
    int TotalLinhas = 0;
    int ContaComandos = 0;
    int LimiteRegistros = 0;
    qint64 RegistrosAfetados = 0;  // wide: a long script must not wrap the count
    std::optional<db::Transaction> TransacaoLimite;
    LimitRollback limitRollback = LimitRollback::None;
    RunLog ArquivoLog;
    QString CaminhoLog;
    QString GuidComando;
    dialect::TranslationResult translation;
};

// The message of any error that reaches the runner: the driver's or the platform's text.
inline QString errorMessage(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

}  // namespace qv
