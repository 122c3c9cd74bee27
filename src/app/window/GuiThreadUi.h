#pragma once
// The user interface as the run's thread sees it: each call is carried to the GUI thread and
// made there on the window. Dialogs wait for the user's answer; progress, the statement memo
// and the cursor are queued, so that the run does not wait for the window to draw them.

#include <QObject>
#include <functional>

#include "core/UserInterface.h"

namespace qv::window {

class GuiThreadUi final : public UserInterface {
  public:
    // `window` does the work in the thread of `receiver`, which outlives every call.
    // `progress`: what the window's progress bar shows when the run starts.
    GuiThreadUi(UserInterface& window, QObject& receiver, int progress);

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    Answer confirm(const QString& text, DefaultButton defaultButton) override;
    bool openTextFile(const QString& path) override;

    void setBusyCursor(bool busy) override;
    void setProgress(int percent) override;
    int progress() const override { return progress_; }
    void showStatement(const QString& statement) override;
    void clearStatement() override;

  private:
    void callAndWait(const std::function<void()>& call);
    void post(std::function<void()> call);

    UserInterface& window_;
    QObject& receiver_;
    int progress_;  // kept here: only the run moves the bar while it runs
};

}  // namespace qv::window
