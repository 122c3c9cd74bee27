#pragma once
// The Firebird client catches SIGINT and SIGTERM itself and shuts every connection down from a
// thread of its own, under a run that then fails each following statement with "invalid database
// handle". The programs take those signals over (core/InterruptionSignals.h), so the client's
// handlers do not run; should one run all the same, it finds its shutdown refused.

namespace qv::db::firebird {

// Refuses the client's shutdown on a signal; false when the client would not take the request.
bool leaveSignalsToTheProgram();

}  // namespace qv::db::firebird
