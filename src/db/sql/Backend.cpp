#include "db/sql/Backend.h"

namespace qv::db {

// The drivers here take no connect time-out; the caller's wait bounds the probe.
void Backend::probe(const ConnectionRequest& request, std::chrono::milliseconds) {
    open(request);
    try {
        execute(trivialQuery(), {});
    } catch (...) {
        close();
        throw;
    }
    close();
}

}  // namespace qv::db
