#include "db/firebird/EngineThread.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qv::db::firebird {

namespace {

// MinGW's libstdc++ 12 builds std::atomic::wait from a condition variable that notify signals
// without its mutex, so a wake-up between the check and the wait is lost and both threads wait
// forever. Windows' own address wait has no such gap.
#ifdef Q_OS_WIN
void waitWhile(std::atomic<int>& state, int value) {
    while (state.load() == value) WaitOnAddress(&state, &value, sizeof value, INFINITE);
}

void wake(std::atomic<int>& state) {
    WakeByAddressAll(&state);
}
#else
void waitWhile(std::atomic<int>& state, int value) {
    state.wait(value);
}

void wake(std::atomic<int>& state) {
    state.notify_one();
}
#endif

}  // namespace

EngineThread::EngineThread() {
    thread_.reset(QThread::create([this] { serve(); }));
    thread_->setStackSize(kStackBytes);
    thread_->start();
    if (!thread_->isRunning()) thread_.reset();  // no thread: jobs run in place
}

EngineThread::~EngineThread() {
    if (!thread_) return;
    state_.store(Stopping);
    wake(state_);
    thread_->wait();
}

// A futex hand-over each way; a mutex and a condition variable would add a wake-up each way.
void EngineThread::run(const std::function<void()>& job) {
    if (!thread_ || QThread::currentThread() == thread_.get()) {
        job();
        return;
    }
    std::lock_guard oneCaller(calling_);
    job_ = &job;
    error_ = nullptr;
    state_.store(Posted);
    wake(state_);
    waitWhile(state_, Posted);
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void EngineThread::serve() {
    for (;;) {
        waitWhile(state_, Idle);
        if (state_.load() == Stopping) return;
        try {
            (*job_)();
        } catch (...) {
            error_ = std::current_exception();
        }
        state_.store(Idle);
        wake(state_);
    }
}

}  // namespace qv::db::firebird
