#include "runner/Reconnect.h"

#include "app/state/Principal.h"

namespace qv {

void reconnectDuringRun(Principal& frm) {
    while (frm.SQLConnection.inTransaction()) frm.SQLConnection.commit(db::Transaction{});
    frm.SQLConnection.close();
    frm.SQLConnection.open();
}

}  // namespace qv
