#pragma once
// A user interface that records what the engine shows and answers confirmations from a queue.

#include <QString>
#include <QStringList>
#include <deque>

#include "core/UserInterface.h"

namespace qv::test {

class RecordingUi : public SilentUserInterface {
  public:
    QStringList messages, errors, questions;
    std::deque<Answer> answers;  // empty: No

    void showMessage(const QString& text) override { messages << text; }
    void showError(const QString& text) override { errors << text; }
    Answer confirm(const QString& text, DefaultButton) override {
        questions << text;
        if (answers.empty()) return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace qv::test
