#include "db/ConnectionWatch.h"

#include <QtGlobal>
#include <algorithm>

#include "core/BuildLanguage.h"
#include "core/Error.h"
#include "core/Text.h"
#include "core/texts/UserTexts.h"

namespace qv::db {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

QString seconds(milliseconds time) {
    return QString::number(double(time.count()) / 1000.0, 'g', 3);
}

// Often enough to probe soon after a call becomes due, never more than once a second.
milliseconds tick(const WatchTimes& times) {
    return std::clamp(times.probeAfter / 4, milliseconds(10), milliseconds(1000));
}

// Asks the server something trivial on a backend of its own, from a thread of its own; why it
// could not be reached, empty when it answered. The probe's own connect time-out is `timeout`;
// it is waited for a little longer, so that one that connects no sooner has ended by itself when
// the run ends. One that outlasts even that is left to end by itself.
std::optional<QString> probeServer(const std::shared_ptr<BackendFactory>& factory,
                                   const ConnectionRequest& request, milliseconds timeout) {
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<QString> failure;
    };
    auto outcome = std::make_shared<Outcome>();
    // Detached: a probe stuck on a silent server must not hold the run up.
    std::thread([=] {
        std::optional<QString> failure;
        try {
            const std::unique_ptr<Backend> backend = factory->create(request);
            if (!backend) throw Error(ErrorCode::NoDriverFor, {factory->describe(request)});
            backend->probe(request, timeout);
        } catch (const std::exception& e) {
            failure = userMessage(e, texts::userTexts(kBuildLanguage));
        }
        std::lock_guard lock(outcome->mutex);
        outcome->failure = failure;
        outcome->finished = true;
        outcome->done.notify_all();
    }).detach();
    const milliseconds wait = timeout + std::min(timeout / 4, milliseconds(1000));
    std::unique_lock lock(outcome->mutex);
    if (!outcome->done.wait_for(lock, wait, [&] { return outcome->finished; }))
        return QStringLiteral("no answer within %1 s").arg(seconds(wait));
    return outcome->failure;
}

}  // namespace

WatchTimes WatchTimes::standard() {
    WatchTimes times;
    const QStringList given = qEnvironmentVariable("QUORVANE_PROBE_MS").split(QLatin1Char(','));
    const std::optional<int> after = tryToInt(given.value(0));
    const std::optional<int> timeout = tryToInt(given.value(1, given.value(0)));
    if (after && timeout && *after > 0 && *timeout > 0) {
        times.probeAfter = milliseconds(*after);
        times.probeTimeout = milliseconds(*timeout);
    }
    return times;
}

ConnectionWatch::ConnectionWatch(Connection& connection, WatchTimes times,
                                 std::function<bool()> hurry)
    : connection_(connection),
      times_(times),
      hurry_(std::move(hurry)),
      factory_(connection.factory()),
      request_(connection.request) {
    if (factory_) thread_ = std::thread([this] { watch(); });
}

ConnectionWatch::~ConnectionWatch() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ConnectionWatch::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, tick(times_));
        if (stopping_) return;
        const auto since = connection_.busySince();
        const std::uint64_t call = connection_.callNumber();
        if (!since || !probeDue(call, *since)) continue;
        lock.unlock();
        const bool reached = probe();
        lock.lock();
        if (!reached) return;
    }
}

// Once a call has run probeAfter, and again each probeAfter; sooner when the user is waiting,
// though never for a call that has not yet outlasted a tick.
bool ConnectionWatch::probeDue(std::uint64_t call, steady_clock::time_point since) {
    const auto now = steady_clock::now();
    if (now - since < tick(times_)) return false;
    if (hurry_ && call != hurriedCall_ && hurry_()) {
        hurriedCall_ = call;
        return true;
    }
    if (now - since < times_.probeAfter) return false;
    if (call == probedCall_ && now - probedAt_ < times_.probeAfter) return false;
    probedCall_ = call;
    probedAt_ = now;
    return true;
}

bool ConnectionWatch::probe() {
    const std::optional<QString> failure = probeServer(factory_, request_, times_.probeTimeout);
    if (!failure) return true;
    const auto since = connection_.busySince();
    if (!since) return true;  // the call answered meanwhile: the server is there after all
    const auto silent = std::chrono::duration_cast<milliseconds>(steady_clock::now() - *since);
    connection_.abandon(
        QStringLiteral("the server did not answer for %1 s, and a new connection to it failed: %2")
            .arg(seconds(silent), *failure));
    return false;
}

}  // namespace qv::db
