#pragma once
// Closing and opening the connection during a run.

#include <QString>
#include <optional>

namespace qv {

struct RunState;

// Commits the limit transaction first, where a close would roll it back on our drivers; the log
// then rightly says that it was committed implicitly. When that commit is refused the
// transaction is rolled back, the reconnect still happens, and the refusal's message is
// returned for the caller to tell. A connection that cannot be opened again is lost
// (ErrorCode::ConnectionLost): the run cannot go on.
std::optional<QString> reconnectDuringRun(RunState& run);

}  // namespace qv
