#pragma once
// Brings the interruption signals into the event loop: a signal handler may not touch a widget.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace qv::window {

class SignalNotifier : public QObject {
  public:
    // `onSignal` runs in the event loop after a signal has been caught.
    explicit SignalNotifier(std::function<void()> onSignal, QObject* parent = nullptr);

  private:
    void drain();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace qv::window
