#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

#include "core/Interruption.h"
#include "db/ServerDate.h"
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
    env.serverDate = db::serverDate;
    env.translate = dialect::translateStatement;
    env.interrupted = interruptionRequested;
    return env;
}

}  // namespace qv
