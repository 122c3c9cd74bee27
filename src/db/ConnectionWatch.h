#pragma once
// Finds a server that stopped answering while a call is under way. When a call has run for a
// while, a fresh session asks the server something trivial: a server that answers is merely
// slow, and the call goes on; one that cannot be reached in time is taken as lost, and the call
// is broken off (Connection::abandon). Nothing happens while calls are short.

#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "db/sql/Connection.h"

namespace qv::db {

struct WatchTimes {
    // A call under way this long has the server probed, and again after as long each time.
    std::chrono::milliseconds probeAfter{20000};
    // The time the probe has to connect and get its answer (and a quarter more, at most a
    // second, to tell it).
    std::chrono::milliseconds probeTimeout{20000};

    // These, or what QUORVANE_PROBE_MS gives in milliseconds, "after,timeout" or one number for
    // both: the tests' way of finding a silent server in seconds.
    static WatchTimes standard();
};

class ConnectionWatch {
  public:
    // Watches `connection`, as it is now configured, until destroyed. `hurry` (read from the
    // watch's thread) true has a call under way probed at once: the user asked the run to stop.
    ConnectionWatch(Connection& connection, WatchTimes times, std::function<bool()> hurry = {});
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

  private:
    void watch();
    bool probeDue(std::uint64_t call, std::chrono::steady_clock::time_point since);
    // False when the server could not be reached and the connection was abandoned.
    bool probe();

    Connection& connection_;
    const WatchTimes times_;
    const std::function<bool()> hurry_;
    const std::shared_ptr<BackendFactory> factory_;
    const ConnectionRequest request_;
    std::uint64_t probedCall_ = 0;
    std::chrono::steady_clock::time_point probedAt_;
    std::uint64_t hurriedCall_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qv::db
