/*
 * Turns a status vector into the layer's errors: statusMessage gathers the engine's text,
 * losesConnection scans the error codes for a lost link, and raise and check throw ConnectionLost
 * or a system error carrying that text.
 */
#include "db/firebird/FbStatus.h"

#include <algorithm>
#include <array>

#include "db/sql/Backend.h"

namespace qv::db::firebird {

namespace {

constexpr std::array<ISC_STATUS, 9> kLostConnection = {
    isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
    isc_att_shutdown,  isc_shutdown,     isc_shutinprog,    isc_net_connect_err};

// Words taken by an argument of each kind after its tag: a cstring has a length and a pointer.
int argumentWords(ISC_STATUS tag) {
    return tag == isc_arg_cstring ? 2 : 1;
}

}  // namespace

QString statusMessage(const ISC_STATUS* status) {
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) lines << QString::fromUtf8(buffer);
    return lines.isEmpty() ? QStringLiteral("Unknown Firebird error") : lines.join(QChar('\n'));
}

bool losesConnection(const ISC_STATUS* status) {
    // Entries are a tag followed by its argument words, so the step is 2, or 3 for a cstring; only
    // isc_arg_gds entries hold error codes to match.
    for (const ISC_STATUS* at = status; *at != isc_arg_end; at += 1 + argumentWords(*at)) {
        if (*at != isc_arg_gds) continue;
        if (std::find(kLostConnection.begin(), kLostConnection.end(), at[1]) !=
            kLostConnection.end())
            return true;
    }
    return false;
}

void raise(const ISC_STATUS* status) {
    if (losesConnection(status)) throw Error(ErrorCode::ConnectionLost, {statusMessage(status)});
    throw systemError(statusMessage(status));
}

void check(const ISC_STATUS* status) {
    if (failed(status)) raise(status);
}

}  // namespace qv::db::firebird
