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

// Throws DbError with the engine's message when the call failed.
void check(const ISC_STATUS* status);

}  // namespace qv::db::firebird
