#pragma once
// A press of the run button made on a thread of its own, so that the window keeps drawing and
// answering while a statement runs. A connection is used only by the thread that opened it: the
// run's thread opens the connections it uses (the run's, the run lock's) and closes them before
// it ends. The engine reaches the window through GuiThreadUi.

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

#include "app/engine/ApplicationState.h"
#include "app/engine/Services.h"
#include "app/window/GuiThreadUi.h"

namespace qv::window {

class RunThread {
  public:
    using Finished = std::function<void(const app::RunAttempt&)>;

    // Starts the preparation and the run on `state` at once; made on the GUI thread. `state` and
    // `window` belong to the run until `finished` is called on the GUI thread with how the press
    // ended.
    RunThread(app::ApplicationState& state, app::Services services, UserInterface& window,
              Finished finished);
    // Waits for the thread to end, serving its dialogs and progress meanwhile; `finished` is
    // then not called.
    ~RunThread();
    RunThread(const RunThread&) = delete;
    RunThread& operator=(const RunThread&) = delete;

  private:
    app::ApplicationState& state_;
    UserInterface& window_;
    QObject guiSide_;  // where the run's calls to the window are made
    GuiThreadUi ui_;
    app::RunAttempt attempt_;
    bool abandoned_ = false;
    std::unique_ptr<QThread> thread_;
};

}  // namespace qv::window
