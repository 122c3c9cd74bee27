/*
 * Runs one SQL statement on a Firebird attachment through the DSQL API. Named placeholders become
 * positional ones, and a statement handle is allocated that is dropped on every way out. The
 * statement is prepared into an output descriptor, which grows when it has too few slots. Its type
 * is then read, the parameters are bound by name and the statement is executed. For a select every
 * row is fetched; otherwise the insert, update and delete counts are summed. Sqlda owns the column
 * buffers that the descriptor's sqldata and sqlind point into, so it must outlive every fetch.
 */
#include "db/firebird/FbStatement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "db/firebird/FbStatus.h"
#include "db/firebird/FbValues.h"
#include "db/firebird/Placeholders.h"

namespace qv::db::firebird {

namespace {

// An XSQLDA with room for n columns, plus the buffers its columns point to.
class Sqlda {
  public:
    // qMax(n, 1) keeps room for at least one XSQLVAR.
    explicit Sqlda(int n) { reserve(n); }
    ~Sqlda() { std::free(sqlda_); }
    Sqlda(const Sqlda&) = delete;
    Sqlda& operator=(const Sqlda&) = delete;

    // The old descriptor is freed together with everything described into it, so the statement
    // must be described again after a reserve.
    void reserve(int n) {
        std::free(sqlda_);
        sqlda_ = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(qMax(n, 1))));
        sqlda_->version = SQLDA_VERSION1;
        sqlda_->sqln = static_cast<ISC_SHORT>(qMax(n, 1));
    }
    XSQLDA* get() { return sqlda_; }
    int count() const { return sqlda_->sqld; }
    // The engine sets sqld to the real count even when it exceeds sqln, as with 25 columns in 20
    // slots.
    bool tooSmall() const { return sqlda_->sqld > sqlda_->sqln; }
    XSQLVAR& var(int i) { return sqlda_->sqlvar[i]; }

    // `sqltype & ~1` drops the nullable flag. A VARCHAR needs 2 more bytes for its length prefix,
    // so sqllen 40 gives 42 bytes, and every buffer is at least 8 bytes.
    void allocateColumns() {
        buffers_.assign(count(), {});
        indicators_.assign(count(), 0);
        for (int i = 0; i < count(); ++i) {
            XSQLVAR& v = var(i);
            const int extra = (v.sqltype & ~1) == SQL_VARYING ? 2 : 0;
            buffers_[i] = QByteArray(qMax<int>(v.sqllen + extra, 8), '\0');
            v.sqldata = buffers_[i].data();
            v.sqlind = &indicators_[i];
        }
    }
    QByteArray& buffer(int i) { return buffers_[i]; }
    ISC_SHORT& indicator(int i) { return indicators_[i]; }
    // Only sizes the vectors; each buffer and indicator is handed to writeParameter as its
    // parameter is bound.
    void prepareParameters() {
        buffers_.assign(count(), {});
        indicators_.assign(count(), 0);
    }

  private:
    XSQLDA* sqlda_ = nullptr;
    std::vector<QByteArray> buffers_;
    std::vector<ISC_SHORT> indicators_;
};

// Allocation failure throws through check; the destructor drops the handle and ignores its status.
class StatementHandle {
  public:
    explicit StatementHandle(isc_db_handle* db) {
        ISC_STATUS_ARRAY status;
        isc_dsql_allocate_statement(status, db, &handle_);
        check(status);
    }
    ~StatementHandle() {
        ISC_STATUS_ARRAY status;
        if (handle_) isc_dsql_free_statement(status, &handle_, DSQL_drop);
    }
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    isc_stmt_handle* get() { return &handle_; }

  private:
    isc_stmt_handle handle_ = 0;
};

// Reads the numbers of one isc_dsql_sql_info item, keyed by their item codes.
std::vector<std::pair<char, qint64>> infoItems(isc_stmt_handle* stmt, char request) {
    ISC_STATUS_ARRAY status;
    char buffer[128];
    isc_dsql_sql_info(status, stmt, 1, &request, sizeof buffer, buffer);
    check(status);
    std::vector<std::pair<char, qint64>> items;
    if (buffer[0] != request) return items;
    const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    if (request == isc_info_sql_stmt_type) {
        items.emplace_back(request, isc_vax_integer(buffer + 3, length));
        return items;
    }
    const char* p = buffer + 3;
    const char* end = p + qMin<int>(length, sizeof buffer - 3);
    while (p < end && *p != isc_info_end) {
        const char code = *p;
        const short size = static_cast<short>(isc_vax_integer(p + 1, 2));
        items.emplace_back(code, isc_vax_integer(p + 3, size));
        p += 3 + size;
    }
    return items;
}

// 0 when the engine gives no type; 0 is neither a query nor a row-counting type.
int statementType(isc_stmt_handle* stmt) {
    const auto items = infoItems(stmt, isc_info_sql_stmt_type);
    return items.empty() ? 0 : int(items.front().second);
}

// Select counts are left out, so an update of 3 rows and a delete of 2 give 5.
qint64 affectedRows(isc_stmt_handle* stmt) {
    qint64 total = 0;
    for (const auto& [code, count] : infoItems(stmt, isc_info_sql_records))
        if (code == isc_info_req_insert_count || code == isc_info_req_update_count ||
            code == isc_info_req_delete_count)
            total += count;
    return total;
}

// Buffers are allocated only after the final describe, because reserve frees the descriptor the
// buffers would be tied to.
void prepare(isc_tr_handle* tr, isc_stmt_handle* stmt, const QByteArray& sql, Sqlda& out) {
    ISC_STATUS_ARRAY status;
    // Length 0: the text ends at its NUL, so statements longer than 64 KiB still pass.
    isc_dsql_prepare(status, tr, stmt, 0, sql.constData(), SQL_DIALECT_V6, out.get());
    check(status);
    if (out.tooSmall()) {
        out.reserve(out.count());
        isc_dsql_describe(status, stmt, SQLDA_VERSION1, out.get());
        check(status);
    }
    out.allocateColumns();
}

// names.at(i) names the i-th positional marker. The lookup ignores case and takes the first match,
// so a name used twice in the text binds the same value at both positions.
void bindParameters(isc_db_handle* db, isc_tr_handle* tr, isc_stmt_handle* stmt, Sqlda& in,
                    const QStringList& names, const Params& params) {
    ISC_STATUS_ARRAY status;
    isc_dsql_describe_bind(status, stmt, SQLDA_VERSION1, in.get());
    check(status);
    if (in.tooSmall()) {
        in.reserve(in.count());
        isc_dsql_describe_bind(status, stmt, SQLDA_VERSION1, in.get());
        check(status);
    }
    if (in.count() != names.size())
        throw Error(ErrorCode::ParameterCountMismatch,
                    {QString::number(in.count()), QString::number(names.size())});
    in.prepareParameters();
    for (int i = 0; i < in.count(); ++i) {
        const auto found = std::find_if(params.begin(), params.end(), [&](const auto& p) {
            return p.first.compare(names.at(i), Qt::CaseInsensitive) == 0;
        });
        if (found == params.end()) throw Error(ErrorCode::ParameterWithoutValue, {names.at(i)});
        writeParameter(db, tr, in.var(i), found->second, in.buffer(i), in.indicator(i));
    }
}

// aliasname is not NUL-terminated, so it is read with its explicit length.
QStringList columnNames(Sqlda& out) {
    QStringList names;
    for (int i = 0; i < out.count(); ++i) {
        const XSQLVAR& v = out.var(i);
        names << QString::fromUtf8(v.aliasname, v.aliasname_length);
    }
    return names;
}

QVariantList currentRow(isc_db_handle* db, isc_tr_handle* tr, Sqlda& out) {
    QVariantList row;
    for (int i = 0; i < out.count(); ++i) row << readColumn(db, tr, out.var(i));
    return row;
}

// Code 100 means there are no more rows, and any other failure throws through check. Each row is
// copied out at once because the next fetch reuses the buffers.
void fetchAll(isc_db_handle* db, isc_tr_handle* tr, isc_stmt_handle* stmt, Sqlda& out,
              ResultSet& result) {
    ISC_STATUS_ARRAY status;
    for (;;) {
        const ISC_STATUS rc = isc_dsql_fetch(status, stmt, SQLDA_VERSION1, out.get());
        if (rc == 100) return;
        check(status);
        result.rows << currentRow(db, tr, out);
    }
}

bool isQuery(int type) {
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

bool countsRows(int type) {
    return type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update ||
           type == isc_info_sql_stmt_delete || type == isc_info_sql_stmt_exec_procedure;
}

}  // namespace

ResultSet executeStatement(isc_db_handle* db, isc_tr_handle* tr, const QString& sql,
                           const Params& params) {
    // Without parameters the text goes unchanged: procedure bodies use ":name" themselves.
    const PositionalStatement positional =
        params.isEmpty() ? PositionalStatement{sql, {}} : toPositional(sql);
    StatementHandle stmt(db);
    Sqlda out(20);
    prepare(tr, stmt.get(), positional.sql.toUtf8(), out);
    const int type = statementType(stmt.get());
    Sqlda in(qMax<int>(1, positional.names.size()));
    // Nothing to bind: the engine itself refuses a statement that still expects values.
    if (!params.isEmpty()) bindParameters(db, tr, stmt.get(), in, positional.names, params);

    ResultSet result;
    ISC_STATUS_ARRAY status;
    XSQLDA* inputs = in.count() > 0 ? in.get() : nullptr;
    // An executable procedure with outputs returns its single row from execute2, with no cursor;
    // isQuery is false for it, so that row is not fetched again.
    if (type == isc_info_sql_stmt_exec_procedure && out.count() > 0) {
        isc_dsql_execute2(status, tr, stmt.get(), SQLDA_VERSION1, inputs, out.get());
        check(status);
        result.columns = columnNames(out);
        result.rows << currentRow(db, tr, out);
    } else {
        isc_dsql_execute(status, tr, stmt.get(), SQLDA_VERSION1, inputs);
        check(status);
    }
    if (isQuery(type)) {
        result.columns = columnNames(out);
        fetchAll(db, tr, stmt.get(), out, result);
        result.rowsAffected = 0;  // rows read are not rows affected
    } else {
        // -1 for types that count no rows, such as CREATE TABLE, and when the transaction handle
        // is 0.
        result.rowsAffected = countsRows(type) && *tr ? affectedRows(stmt.get()) : -1;
    }
    return result;
}

// Runs text with no preparing, no parameters and no result, in dialect 3.
void executeImmediate(isc_db_handle* db, isc_tr_handle* tr, const QString& sql) {
    ISC_STATUS_ARRAY status;
    const QByteArray text = sql.toUtf8();
    isc_dsql_execute_immediate(status, db, tr, 0, text.constData(), SQL_DIALECT_V6, nullptr);
    check(status);
}

}  // namespace qv::db::firebird
