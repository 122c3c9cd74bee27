#pragma once
// The one road from the engine to whoever shows things to the user: the window (Qt),
// the command-line front end (terminal) and tests (scripted answers). The engine calls it from
// the thread it runs on, which need not be the one that shows things: a dialog returns once it
// has been answered, progress and statements may be shown a moment later.

#include <QString>

namespace qv {

enum class Answer { Yes, No };
enum class DefaultButton { Yes, No };

class UserInterface {
  public:
    virtual ~UserInterface() = default;

    // Plain message box: text and an OK button.
    virtual void showMessage(const QString& text) = 0;
    // Error dialog: error icon and an OK button.
    virtual void showError(const QString& text) = 0;
    // Confirmation with Yes and No ("Confirmação", "&Sim", "&Não" in the window).
    virtual Answer confirm(const QString& text, DefaultButton defaultButton) = 0;

    virtual void setBusyCursor(bool busy) = 0;

    // Progress bar (0..100) and the statement memo.
    virtual void setProgress(int percent) = 0;
    virtual int progress() const = 0;
    virtual void showStatement(const QString& statement) = 0;
    virtual void clearStatement() = 0;

    // Opens a text file for the user to read; false when that failed.
    virtual bool openTextFile(const QString& path) = 0;
};

// Does nothing and answers No; for callers that have nobody to ask.
class SilentUserInterface : public UserInterface {
  public:
    void showMessage(const QString&) override {}
    void showError(const QString&) override {}
    Answer confirm(const QString&, DefaultButton) override { return Answer::No; }
    void setBusyCursor(bool) override {}
    void setProgress(int percent) override { progress_ = percent; }
    int progress() const override { return progress_; }
    void showStatement(const QString&) override {}
    void clearStatement() override {}
    bool openTextFile(const QString&) override { return false; }

  private:
    int progress_ = 0;
};

}  // namespace qv
