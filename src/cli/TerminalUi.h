#pragma once
// The engine's user interface on a terminal: dialogs' texts go to standard error, every
// confirmation gets one fixed answer, progress is drawn only when standard error is a terminal.

#include <QString>
#include <cstdio>

#include "core/UserInterface.h"

namespace qv::cli {

class TerminalUi : public UserInterface {
  public:
    TerminalUi(Answer answer, std::FILE* out = stderr);
    ~TerminalUi() override;

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    Answer confirm(const QString& text, DefaultButton defaultButton) override;
    void setBusyCursor(bool) override {}
    void setProgress(int percent) override;
    int progress() const override { return progress_; }
    void showStatement(const QString&) override {}
    void clearStatement() override {}
    // Nothing is opened on a terminal; the caller prints the log's path.
    bool openTextFile(const QString&) override { return true; }

    // Ends a progress line on the terminal, so that what follows starts on a line of its own.
    void endProgressLine();

  private:
    void print(const QString& text);

    Answer answer_;
    std::FILE* out_;
    bool drawProgress_;
    bool progressLineOpen_ = false;
    int progress_ = 0;
};

}  // namespace qv::cli
