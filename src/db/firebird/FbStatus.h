#pragma once
// Turns the client library's status vector into the layer's errors.

#include <ibase.h>

#include <QString>

namespace qv::db::firebird {

// The engine's own lines, one per line feed, as isql shows them without the dashes.
QString statusMessage(const ISC_STATUS* status);

inline bool failed(const ISC_STATUS* status) {
    return status[0] == 1 && status[1] != 0;
}

// True when one of the vector's error codes says the attachment's link to the server is gone
// (reset, broken off, or the server or the attachment shut down).
bool losesConnection(const ISC_STATUS* status);

// Throws ErrorCode::ConnectionLost or a system message, with the engine's message.
[[noreturn]] void raise(const ISC_STATUS* status);

// Throws as raise() when the call failed.
void check(const ISC_STATUS* status);

}  // namespace qv::db::firebird
