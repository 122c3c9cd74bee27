#include <QDateTime>

#include "app/engine/Services.h"
#include "db/ConectaBanco.h"
#include "db/Settings.h"
#include "runner/RunEnvironment.h"
#include "runner/Runner.h"
#include "script/Scripts.h"

namespace qv::app {

Services defaultServices() {
    Services s;
    s.readSettings = [](Principal& frm, const QString& folder) { LeConexaoDat(frm, folder); };
    s.connect = [](Principal& frm) { return ConectaBanco(frm); };
    s.commandList = [] { return montaStringComandos(); };
    s.runScript = [](db::DatabaseSession& session, const QStringList& lines,
                     const RunOptions& options, UserInterface& ui) {
        return qv::runScript(session, lines, options, RunEnvironment::system(), ui);
    };
    s.now = [] { return QDateTime::currentDateTime(); };
    return s;
}

}  // namespace qv::app
