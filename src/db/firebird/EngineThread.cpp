#include "db/firebird/EngineThread.h"

namespace qv::db::firebird {

EngineThread::EngineThread() {
    thread_.reset(QThread::create([this] { serve(); }));
    thread_->setStackSize(kStackBytes);
    thread_->start();
    if (!thread_->isRunning()) thread_.reset();  // no thread: jobs run in place
}

EngineThread::~EngineThread() {
    if (!thread_) return;
    state_.store(Stopping);
    state_.notify_one();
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
    state_.notify_one();
    state_.wait(Posted);
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void EngineThread::serve() {
    for (;;) {
        state_.wait(Idle);
        if (state_.load() == Stopping) return;
        try {
            (*job_)();
        } catch (...) {
            error_ = std::current_exception();
        }
        state_.store(Idle);
        state_.notify_one();
    }
}

}  // namespace qv::db::firebird
