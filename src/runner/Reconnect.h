#pragma once
// Closing and opening the connection during a run.

namespace qv {

class Principal;

// Commits what the run holds open first: the log then rightly says that the limit's
// transaction was committed implicitly, where a close would roll it back on our drivers.
void reconnectDuringRun(Principal& frm);

}  // namespace qv
