#pragma once
// A request to stop the run, raised by a signal handler or the window and read by the runner
// between statements. Async-signal-safe: a lock-free atomic counter and nothing else.

namespace qv {

void requestInterruption();
bool interruptionRequested();
// Requests since the last clear; a second one means the user will not wait.
int interruptionRequests();
void clearInterruption();

}  // namespace qv
