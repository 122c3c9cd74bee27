#include "app/window/RunThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <exception>

#include "app/engine/DatabaseStartup.h"
#include "app/engine/RunPreparation.h"
#include "core/Error.h"

namespace qv::window {

namespace {

// An error that leaves the preparation or the runner ends the press; the window shows it.
app::RunAttempt pressOnThisThread(app::ApplicationState& state, const app::Services& services) {
    app::RunAttempt attempt;
    try {
        attempt = app::prepareAndRun(state, services);
    } catch (const std::exception& e) {
        attempt = app::RunAttempt::failed(userMessage(e, state.texts));
    }
    app::closeConnection(state);
    return attempt;
}

}  // namespace

RunThread::RunThread(app::ApplicationState& state, app::Services services, UserInterface& window,
                     Finished finished)
    : state_(state), window_(window), ui_(window, guiSide_, window.progress()) {
    // The start-up's connection belongs to this thread; the run's thread connects anew.
    app::closeConnection(state_);
    state_.setUi(ui_);
    thread_.reset(QThread::create([this, services = std::move(services)] {
        attempt_ = pressOnThisThread(state_, services);
    }));
    QObject::connect(thread_.get(), &QThread::finished, &guiSide_,
                     [this, finished = std::move(finished)] {
                         thread_->wait();
                         state_.setUi(window_);
                         if (!abandoned_) finished(attempt_);
                     });
    thread_->start();
}

RunThread::~RunThread() {
    abandoned_ = true;
    while (!thread_->wait(QDeadlineTimer(20))) QCoreApplication::processEvents();
    state_.setUi(window_);
}

}  // namespace qv::window
