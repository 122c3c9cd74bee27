#pragma once
// A user interface that records what the engine shows and answers confirmations from a queue.

#include <QString>
#include <QStringList>
#include <deque>

#include "core/UserInterface.h"

namespace qv::test {

// What was shown, and the answers still to give (none left: No).
struct DialogLog {
    QStringList messages, errors, questions;
    std::deque<Answer> answers;

    Answer ask(const QString& text) {
        questions << text;
        if (answers.empty()) return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

class RecordingUi : public SilentUserInterface, public DialogLog {
  public:
    void showMessage(const QString& text) override { messages << text; }
    void showError(const QString& text) override { errors << text; }
    Answer confirm(const QString& text, DefaultButton) override { return ask(text); }
};

}  // namespace qv::test
