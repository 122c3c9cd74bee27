#include "app/window/GuiThreadUi.h"

#include <QThread>

namespace qv::window {

GuiThreadUi::GuiThreadUi(UserInterface& window, QObject& receiver, int progress)
    : window_(window), receiver_(receiver), progress_(progress) {}

// From the GUI thread itself the call is made in place: waiting for itself would never end.
void GuiThreadUi::callAndWait(const std::function<void()>& call) {
    if (QThread::currentThread() == receiver_.thread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(&receiver_, call, Qt::BlockingQueuedConnection);
}

// The call holds the window, not this object: it may run after the run has ended.
void GuiThreadUi::post(std::function<void()> call) {
    QMetaObject::invokeMethod(&receiver_, std::move(call), Qt::QueuedConnection);
}

void GuiThreadUi::showMessage(const QString& text) {
    callAndWait([&] { window_.showMessage(text); });
}

void GuiThreadUi::showError(const QString& text) {
    callAndWait([&] { window_.showError(text); });
}

Answer GuiThreadUi::confirm(const QString& text, DefaultButton defaultButton) {
    Answer answer = Answer::No;
    callAndWait([&] { answer = window_.confirm(text, defaultButton); });
    return answer;
}

bool GuiThreadUi::openTextFile(const QString& path) {
    bool opened = false;
    callAndWait([&] { opened = window_.openTextFile(path); });
    return opened;
}

void GuiThreadUi::setBusyCursor(bool busy) {
    post([&window = window_, busy] { window.setBusyCursor(busy); });
}

void GuiThreadUi::setProgress(int percent) {
    progress_ = percent;
    post([&window = window_, percent] { window.setProgress(percent); });
}

void GuiThreadUi::showStatement(const QString& statement) {
    post([&window = window_, statement] { window.showStatement(statement); });
}

void GuiThreadUi::clearStatement() {
    post([&window = window_] { window.clearStatement(); });
}

}  // namespace qv::window
