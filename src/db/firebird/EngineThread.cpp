#include "db/firebird/EngineThread.h"

#include <pthread.h>

namespace qv::db::firebird {

EngineThread::EngineThread() = default;

bool EngineThread::callerStackIsDeep() {
    thread_local const bool deep = [] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0) return false;
        size_t size = 0;
        const bool known = pthread_attr_getstacksize(&attributes, &size) == 0;
        pthread_attr_destroy(&attributes);
        return known && size >= kStackBytes;
    }();
    return deep;
}

void EngineThread::start() {
    started_ = true;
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
    if (callerStackIsDeep()) {
        job();
        return;
    }
    std::lock_guard oneCaller(calling_);
    if (!started_) start();
    if (!thread_) {
        job();
        return;
    }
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
