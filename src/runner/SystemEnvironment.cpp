#include <QCoreApplication>
#include <QThread>

#include "app/state/Principal.h"
#include "db/DataServidor.h"
#include "runner/ExecutaScript.h"
#include "runner/RunEnvironment.h"

namespace qv {

RunEnvironment RunEnvironment::system() {
    RunEnvironment env;
    env.now = [] { return QDateTime::currentDateTime(); };
    env.pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    env.executablePath = QCoreApplication::applicationFilePath();
    env.formats = LocalFormats::system();
    env.serverDate = [](Principal& frm) { return DataServidor(frm); };
    env.translate = dialect::translateStatement;
    return env;
}

void ExecutaScript(Principal& frm) {
    ExecutaScript(frm, RunEnvironment::system());
}

}  // namespace qv
