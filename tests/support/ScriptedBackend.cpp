/*
 * A fake database server for tests. ScriptedServer holds the answer and failure tables and an
 * event log shared by every ScriptedBackend created from it. Each backend call first appends an
 * event and then lets run or checkOpen decide the outcome, so a statement that fails still shows
 * in the log. run checks exact failures, then fragment failures in the order added, then the
 * handler, then exact answers. When none of these match, it returns an empty result carrying
 * defaultRowsAffected.
 */
#include "support/ScriptedBackend.h"

namespace qv::db {

void ScriptedServer::answer(const QString& sql, ResultSet rows) {
    // QHash::insert replaces any earlier answer for the same text.
    answers_.insert(sql, std::move(rows));
}

void ScriptedServer::answer(const QString& sql, const QStringList& columns,
                            const QList<QVariantList>& rows) {
    ResultSet r;
    r.columns = columns;
    r.rows = rows;
    r.rowsAffected = 0;  // as the drivers: rows read are not rows affected
    answer(sql, std::move(r));
}

void ScriptedServer::fail(const QString& sql, const QString& message) {
    failures_.insert(sql, message);
}

void ScriptedServer::failContaining(const QString& fragment, const QString& message) {
    // Kept in a list so fragments are tried in the order added, and the first match wins.
    failuresContaining_.append({fragment, message});
}

void ScriptedServer::failOpen(const QString& driverLabel, const QString& message) {
    openFailures_.insert(driverLabel, message);
}

QStringList ScriptedServer::executed() const {
    QStringList out;
    for (const auto& e : events)
        if (e.kind == ScriptedEvent::Kind::Execute || e.kind == ScriptedEvent::Kind::Direct)
            out << e.text;
    return out;
}

int ScriptedServer::count(ScriptedEvent::Kind kind) const {
    int n = 0;
    for (const auto& e : events) n += e.kind == kind;
    return n;
}

ResultSet ScriptedServer::run(const QString& sql, const Params& params) {
    // Failures are checked before the handler and the answers, so fail() overrides answer() for
    // the same text.
    if (auto it = failures_.constFind(sql); it != failures_.constEnd()) throw systemError(*it);
    for (const auto& f : failuresContaining_)
        if (sql.contains(f.first)) throw systemError(f.second);
    ResultSet out;
    // The handler only decides when it returns true; otherwise the exact answers are looked up.
    if (handler && handler(sql, params, out)) return out;
    if (auto it = answers_.constFind(sql); it != answers_.constEnd()) return *it;
    out.rowsAffected = defaultRowsAffected;
    return out;
}

void ScriptedServer::checkOpen(const ConnectionRequest& request) {
    if (auto it = openFailures_.constFind(driverLabel(request)); it != openFailures_.constEnd())
        throw systemError(*it);
}

void ScriptedBackend::open(const ConnectionRequest& request) {
    // The Open event is logged before checkOpen may throw, so a refused open is still recorded,
    // and open_ then stays false.
    server_->events.append({ScriptedEvent::Kind::Open, driverLabel(request), {}, request});
    server_->checkOpen(request);
    open_ = true;
}

void ScriptedBackend::close() {
    // Closing an already closed backend records nothing.
    if (!open_) return;
    server_->events.append({ScriptedEvent::Kind::Close, {}, {}, {}});
    open_ = false;
    // Closing also ends any transaction.
    inTransaction_ = false;
}

ResultSet ScriptedBackend::execute(const QString& sql, const Params& params) {
    server_->events.append({ScriptedEvent::Kind::Execute, sql, params, {}});
    return server_->run(sql, params);
}

void ScriptedBackend::executeDirect(const QString& sql) {
    server_->events.append({ScriptedEvent::Kind::Direct, sql, {}, {}});
    // The result is dropped, but scripted failures still throw.
    server_->run(sql, {});
}

void ScriptedBackend::callProcedure(const QString& name) {
    server_->events.append({ScriptedEvent::Kind::Procedure, name, {}, {}});
    // Procedure names go through the same tables as statement text.
    server_->run(name, {});
}

void ScriptedBackend::beginTransaction() {
    server_->events.append({ScriptedEvent::Kind::Begin, {}, {}, {}});
    inTransaction_ = true;
}

void ScriptedBackend::beginReadOnlyTransaction() {
    server_->events.append({ScriptedEvent::Kind::Begin, QStringLiteral("READ ONLY"), {}, {}});
    inTransaction_ = true;
}

void ScriptedBackend::commit() {
    server_->events.append({ScriptedEvent::Kind::Commit, {}, {}, {}});
    inTransaction_ = false;
}

void ScriptedBackend::rollback() {
    server_->events.append({ScriptedEvent::Kind::Rollback, {}, {}, {}});
    inTransaction_ = false;
}

}  // namespace qv::db
