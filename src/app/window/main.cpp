/*
 * Starts the window program. Signal handling is set up before the Qt application exists, and the
 * window gets the arguments without the program's name.
 */
#include <QApplication>

#include "app/engine/Services.h"
#include "app/window/Glyphs.h"
#include "app/window/MainWindow.h"
#include "app/window/SignalNotifier.h"
#include "core/InterruptionSignals.h"
#include "db/QtBackend.h"
#include "db/firebird/ClientSignals.h"

int main(int argc, char** argv) {
    qv::installInterruptionSignals();
    qv::db::firebird::leaveSignalsToTheProgram();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(qv::window::applicationIcon());
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    qv::window::MainWindow mainWindow(qv::db::qtBackendFactory(), qv::app::defaultServices(),
                                      QApplication::arguments().mid(1));
    // The notifier calls closeAfterInterruption in the event loop.
    const qv::window::SignalNotifier onSignal([&] { mainWindow.closeAfterInterruption(); });
    mainWindow.show();
    const int status = QApplication::exec();
    // After a caught signal, the exit status comes from that signal, not from the event loop.
    return qv::caughtSignal() ? qv::exitStatusForSignal(qv::caughtSignal()) : status;
}
