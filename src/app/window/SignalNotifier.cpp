/*
 * Watches the descriptor from interruptionSignalDescriptor and, once it turns readable, empties it
 * and calls the stored callback from the event loop.
 */
#include "app/window/SignalNotifier.h"

#include <QSocketNotifier>

#include "core/InterruptionSignals.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace qv::window {

SignalNotifier::SignalNotifier(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    const int fd = interruptionSignalDescriptor();
    // Without a descriptor no notifier is made, so onSignal never runs.
    if (fd < 0) return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
}

void SignalNotifier::drain() {
#ifndef Q_OS_WIN
    char bytes[16];
    // Several signals caught before the loop wakes lead to one callback.
    while (read(static_cast<int>(notifier_->socket()), bytes, sizeof bytes) > 0) {
    }
#endif
    onSignal_();
}

}  // namespace qv::window
