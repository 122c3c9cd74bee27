#include "db/runlock/FirebirdClaim.h"

#include <QList>

#include "core/Text.h"
#include "db/runlock/LockQueries.h"

namespace qv::db::runlock {

namespace {

const QString kClaim = QStringLiteral("CLAIM");
const QString kHold = QStringLiteral("HOLD");
constexpr qsizetype kValueBytes = 255;

const QString kOwnAttachment = QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
const QString kSet = QStringLiteral(
    "SELECT RDB$SET_CONTEXT('USER_SESSION', 'QUORVANE_RUN', CAST(:STATE AS VARCHAR(255))) "
    "FROM RDB$DATABASE");
const QString kClear = QStringLiteral(
    "SELECT RDB$SET_CONTEXT('USER_SESSION', 'QUORVANE_RUN', NULL) FROM RDB$DATABASE");
// Every attachment's claim but this one's. Run outside a transaction, so that each look is a
// new transaction and with it a new snapshot of the MON$ tables.
const QString kOthers = QStringLiteral(
    "SELECT V.MON$ATTACHMENT_ID, V.MON$VARIABLE_VALUE, A.MON$REMOTE_HOST, "
    "A.MON$REMOTE_ADDRESS, A.MON$REMOTE_PID, A.MON$REMOTE_PROCESS, A.MON$TIMESTAMP, A.MON$USER "
    "FROM MON$CONTEXT_VARIABLES V JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = "
    "V.MON$ATTACHMENT_ID WHERE V.MON$VARIABLE_NAME = 'QUORVANE_RUN' AND V.MON$ATTACHMENT_ID <> "
    "CURRENT_CONNECTION");

struct Claim {
    qint64 attachment = 0;
    bool holds = false;
    LockHolder holder;
};

// The state, then who claims, shortened to the variable's size.
QString valueOf(const QString& state, LockHolder me) {
    for (;;) {
        const QString value = state + QLatin1Char('\n') + lockHolderText(me);
        QString& longer = me.host.size() >= me.program.size() ? me.host : me.program;
        if (value.toUtf8().size() <= kValueBytes || longer.isEmpty()) return value;
        longer.chop(1);
    }
}

QString firstGiven(const QVariantList& row, std::initializer_list<int> columns,
                   const QString& otherwise) {
    for (const int column : columns)
        if (const QString text = trim(row.value(column).toString()); !text.isEmpty()) return text;
    return otherwise;
}

// The server's view of the holder's attachment; the embedded engine knows no remote process,
// and the holder is then named as it told itself.
Claim claimIn(const QVariantList& row) {
    const QString value = row.value(1).toString();
    const qsizetype newline = value.indexOf(QLatin1Char('\n'));
    Claim claim;
    claim.attachment = row.value(0).toLongLong();
    claim.holds = trim(value.left(newline)) == kHold;
    LockHolder& holder = claim.holder;
    holder = parseLockHolder(newline < 0 ? QString() : value.mid(newline + 1));
    if (!row.value(4).isNull()) {
        holder.host = firstGiven(row, {2, 3}, holder.host);
        holder.processId = row.value(4).toLongLong();
        if (const QString program = programName(row.value(5).toString()); !program.isEmpty())
            holder.program = program;
        if (row.value(6).toDateTime().isValid()) holder.since = row.value(6).toDateTime();
    }
    holder.user = trim(row.value(7).toString());
    return claim;
}

QList<Claim> others(DatabaseSession& session) {
    QList<Claim> claims;
    for (const QVariantList& row : run(session, kOthers).rows)
        if (!row.value(1).toString().isEmpty()) claims << claimIn(row);
    return claims;
}

std::optional<LockHolder> named(const QList<Claim>& claims) {
    for (const Claim& claim : claims)
        if (claim.holds) return claim.holder;
    if (claims.isEmpty()) return std::nullopt;
    return claims.first().holder;
}

// Another run holds the lock, or claimed it before this one.
bool yields(const QList<Claim>& claims, qint64 own) {
    for (const Claim& claim : claims)
        if (claim.holds || claim.attachment < own) return true;
    return false;
}

void state(DatabaseSession& session, const QString& value, const LockHolder& me) {
    run(session, kSet, {{QStringLiteral("STATE"), valueOf(value, me)}});
}

}  // namespace

void prepareFirebird(Claimant& claimant) {
    claimant.attachment = firstValue(run(claimant.session, kOwnAttachment)).toLongLong();
}

// The value is set from the claim until withdrawal or release, and a look that starts after
// another attachment has set its value sees it: two claimants never both find nobody else.
Try tryFirebird(Claimant& claimant, bool first) {
    DatabaseSession& session = claimant.session;
    if (!first) {
        const QList<Claim> seen = others(session);
        if (!seen.isEmpty()) return {false, named(seen)};
    }
    state(session, kClaim, claimant.me);
    for (;;) {
        const QList<Claim> seen = others(session);
        if (seen.isEmpty()) {
            state(session, kHold, claimant.me);
            return {true, {}};
        }
        // Only later claimants are there: they withdraw on seeing this claim.
        if (yields(seen, claimant.attachment) || claimant.expired() ||
            claimant.wait.interrupted()) {
            run(session, kClear);
            return {false, named(seen)};
        }
        claimant.wait.pause(claimant.wait.claimPauseMs);
    }
}

LockLook lookFirebird(DatabaseSession& session) {
    return {named(others(session)), true, {}};
}

}  // namespace qv::db::runlock
