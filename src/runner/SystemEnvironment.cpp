#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

#include "app/state/Principal.h"
#include "core/Interruption.h"
#include "db/DataServidor.h"
#include "runner/ExecutaScript.h"
#include "runner/RunEnvironment.h"

namespace qv {

namespace {

// In short steps, so that an interruption does not wait for the end of a pause.
void pauseUnlessInterrupted(int milliseconds) {
    constexpr qint64 kStep = 50;
    const QDeadlineTimer deadline(milliseconds);
    while (!interruptionRequested() && !deadline.hasExpired())
        QThread::msleep(static_cast<unsigned long>(std::min(kStep, deadline.remainingTime())));
}

}  // namespace

RunEnvironment RunEnvironment::system() {
    RunEnvironment env;
    env.now = [] { return QDateTime::currentDateTime(); };
    env.pause = pauseUnlessInterrupted;
    env.executablePath = QCoreApplication::applicationFilePath();
    env.formats = LocalFormats::system();
    env.serverDate = [](Principal& frm) { return DataServidor(frm); };
    env.translate = dialect::translateStatement;
    env.interrupted = interruptionRequested;
    return env;
}

RunOutcome ExecutaScript(Principal& frm) {
    return ExecutaScript(frm, RunEnvironment::system());
}

}  // namespace qv
