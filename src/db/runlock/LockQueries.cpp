/*
 * Shared helpers for the run-lock queries: statements go to the session's backend, and a result
 * row becomes a LockHolder with trimmed host and user, the process id's leading digits and the
 * program's file name. holderNamedBy swallows any Error, so a failed look-up yields an empty
 * holder.
 */
#include "db/runlock/LockQueries.h"

#include "core/Text.h"

namespace qv::db::runlock {

namespace {

// Only the digits at the start count: "1234:5678" gives 1234, and text without a leading digit
// gives 0.
qint64 leadingNumber(const QString& text) {
    const QString digits = trim(text);
    qsizetype end = 0;
    while (end < digits.size() && digits.at(end).isDigit()) ++end;
    return digits.left(end).toLongLong();
}

}  // namespace

ResultSet run(DatabaseSession& session, const QString& sql, const Params& params) {
    return session.connection.backend().execute(sql, params);
}

QVariant firstValue(const ResultSet& result) {
    if (result.rows.isEmpty() || result.rows.first().isEmpty()) return {};
    return result.rows.first().first();
}

QString programName(const QString& path) {
    const QString name = trim(path);
    return name.mid(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) +
                    1);
}

LockHolder holderInRow(const QVariantList& row) {
    LockHolder holder;
    holder.host = trim(row.value(0).toString());
    holder.processId = leadingNumber(row.value(1).toString());
    holder.program = programName(row.value(2).toString());
    holder.since = row.value(3).toDateTime();
    holder.user = trim(row.value(4).toString());
    return holder;
}

LockHolder holderNamedBy(DatabaseSession& session, const QString& sql) {
    try {
        const ResultSet r = run(session, sql);
        if (!r.rows.isEmpty()) return holderInRow(r.rows.first());
    } catch (const Error&) {
    }
    return {};
}

}  // namespace qv::db::runlock
