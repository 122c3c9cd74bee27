#include "db/firebird/ClientSignals.h"

#include <ibase.h>

#include <QtGlobal>

#include "db/firebird/FbStatus.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qv::db::firebird {

namespace {

// Asked before the client shuts down; non-zero cancels the shutdown.
int refuseSignalShutdown(const int reason, const int, void*) {
    return reason == fb_shutrsn_signal ? 1 : 0;
}

#ifdef Q_OS_WIN
// The client is delay-loaded there: its first call would end a process that has no fbclient.dll
// (only Firebird users install one).
bool clientLibraryLoads() {
    return LoadLibraryW(L"fbclient.dll") != nullptr;
}
#else
bool clientLibraryLoads() {
    return true;
}
#endif

}  // namespace

bool leaveSignalsToTheProgram() {
    if (!clientLibraryLoads()) return false;
    ISC_STATUS_ARRAY status = {};
    fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
    return !failed(status);
}

}  // namespace qv::db::firebird
