#pragma once
// Firebird's run lock: a context variable of the lock's own attachment, which the server drops
// with the attachment. Its value is the claimant's state, CLAIM or HOLD, then who it is.

#include "db/RunLockSystems.h"

namespace qv::db::runlock {

void prepareFirebird(Claimant& claimant);
Try tryFirebird(Claimant& claimant, bool first);
LockLook lookFirebird(DatabaseSession& session);

}  // namespace qv::db::runlock
