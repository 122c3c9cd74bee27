#pragma once
// How each database system holds the run lock (RunLock.h tells the design).

#include <QElapsedTimer>
#include <optional>

#include "db/DatabaseSession.h"
#include "db/RunLock.h"

namespace qv::db::runlock {

// False where the system gives no means of a lock that writes nothing into its tables.
bool offered(DatabaseKind kind);

// A claimant's lock session, as it tries again and again.
struct Claimant {
    DatabaseSession& session;
    const LockHolder& me;
    const LockWait& wait;
    QElapsedTimer clock;    // since the first try
    qint64 attachment = 0;  // Firebird: the session's own attachment
    bool expired() const { return clock.elapsed() >= wait.totalMs; }
};

// Readies the lock's session once, before the first try.
void prepare(Claimant& claimant);

struct Try {
    bool taken = false;
    std::optional<LockHolder> holder;  // not taken: who holds it, when it can be named
};

// One try at the lock. A refusal because another run holds it, or is taking it, is a Try that
// is not taken; any other failure is thrown as an Error. `first`: a claimant that tries again
// looks before it claims.
Try tryLock(Claimant& claimant, bool first);

// Who holds the lock, without taking it. Throws an Error.
LockLook look(DatabaseSession& session);

}  // namespace qv::db::runlock
