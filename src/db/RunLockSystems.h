#pragma once
// How each database system holds the run lock (RunLock.h tells the design).

#include <optional>

#include "db/DatabaseSession.h"
#include "db/RunLock.h"

namespace qv::db::runlock {

struct Try {
    bool taken = false;
    std::optional<LockHolder> holder;  // not taken: the holder, when its row names a live run
};

// Readies the lock's own session once: Firebird fills in `me.session` with its attachment, DB2
// stops waiting on locks.
void prepareSession(DatabaseSession& lock, LockHolder& me);

// One try at the lock. A refusal because another run holds it, or is taking its turn, is a
// Try that is not taken; any other failure (no ledger table, no right) is thrown as DbError.
// Oracle and DB2 write the holder row through `run`, the lock's session being inside the
// transaction that keeps the row lock.
Try tryLock(DatabaseSession& lock, DatabaseSession& run, const LockHolder& me);

// Lets go of a row lock (Oracle, DB2); the other systems keep theirs.
void letGo(DatabaseSession& lock);

// Who holds the lock, without taking it; empty when nobody does. Throws DbError.
std::optional<LockHolder> currentHolder(DatabaseSession& session);

// The holder row's text as stored; empty when the row is missing.
std::optional<LockHolder> readHolderRow(DatabaseSession& session);

}  // namespace qv::db::runlock
