#pragma once
// The embedded engine recurses once per level of a statement's expressions, so a deeply nested
// expression overflows an ordinary thread's stack and kills the process. Calls into the engine
// run on one thread with a stack deep enough for the engine to reach its own limits and report
// them as errors.

#include <QThread>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace qv::db::firebird {

class EngineThread {
  public:
    // Address space reserved for the stack; only the pages the engine touches take memory.
    static constexpr uint kStackBytes = 512u << 20;

    EngineThread();
    ~EngineThread();
    EngineThread(const EngineThread&) = delete;
    EngineThread& operator=(const EngineThread&) = delete;

    // Runs `job` on the engine thread and waits for it; what it throws is thrown here. Runs it
    // in place when called from the engine thread itself, or when no thread could be started.
    void run(const std::function<void()>& job);

    template <typename Job>
    auto call(Job job) -> decltype(job()) {
        using Result = decltype(job());
        if constexpr (std::is_void_v<Result>) {
            run(job);
        } else {
            Result result{};
            run([&] { result = job(); });
            return result;
        }
    }

  private:
    enum State { Idle, Posted, Stopping };
    void serve();

    std::mutex calling_;  // one caller at a time
    std::atomic<int> state_{Idle};
    const std::function<void()>* job_ = nullptr;
    std::exception_ptr error_;
    std::unique_ptr<QThread> thread_;
};

}  // namespace qv::db::firebird
