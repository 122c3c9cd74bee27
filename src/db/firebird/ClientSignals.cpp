#include "db/firebird/ClientSignals.h"

#include <ibase.h>

#include "db/firebird/FbStatus.h"

namespace qv::db::firebird {

namespace {

// Asked before the client shuts down; non-zero cancels the shutdown.
int refuseSignalShutdown(const int reason, const int, void*) {
    return reason == fb_shutrsn_signal ? 1 : 0;
}

}  // namespace

bool leaveSignalsToTheProgram() {
    ISC_STATUS_ARRAY status = {};
    fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
    return !failed(status);
}

}  // namespace qv::db::firebird
