/*
 * Connection owns the backend its factory made. Every call to the server, whether from the
 * connection itself, its data sets or a stored procedure, passes through callServer. callServer
 * counts calls and stamps the start time that another thread reads through busySince and
 * callNumber. abandon, run from that other thread, flags the connection under swapping_ and asks
 * the backend to break off the call. From then on, callServer turns every call, and every failure
 * of the call under way, into ConnectionLost until open() installs a fresh backend. Data sets
 * register on construction and deregister on destruction.
 */
#include "db/sql/Connection.h"

#include <algorithm>

#include "core/Text.h"

namespace qv::db {

Connection::Connection(std::shared_ptr<BackendFactory> factory) : factory_(std::move(factory)) {}

Connection::~Connection() {
    // Data sets may outlive the connection; clearing their back pointer makes their open and
    // execSQL throw DataSetWithoutConnection and lets their destructor skip detach.
    for (DataSet* ds : dataSets_) ds->connection_ = nullptr;
    if (backend_) {
        // A destructor must not throw, so an Error from closing is dropped.
        try {
            backend_->close();
        } catch (const Error&) {
        }
    }
}

void Connection::open() {
    // Any earlier backend and its data sets go first, so a reopen starts from nothing.
    close();
    if (!factory_) throw Error(ErrorCode::NoDriverConfigured);
    std::unique_ptr<Backend> b = factory_->create(request);
    if (!b) throw Error(ErrorCode::DriverNotAvailable, {driverDescription()});
    b->open(request);
    // Installing the backend also clears an abandonment left from the previous session.
    replaceBackend(std::move(b));
    if (!afterConnect) return;
    try {
        afterConnect(*this);
    } catch (...) {
        close();  // the opening as a whole failed
        throw;
    }
}

void Connection::close() {
    closeDataSets();
    // The backend is moved out under the lock and closed outside it, so abandon() from another
    // thread sees either the old backend or none, and never waits for a slow close.
    std::unique_ptr<Backend> b;
    {
        std::lock_guard lock(swapping_);
        b = std::move(backend_);
    }
    if (b) b->close();
}

void Connection::replaceBackend(std::unique_ptr<Backend> backend) {
    std::lock_guard lock(swapping_);
    backend_ = std::move(backend);
    abandoned_ = false;
    whyAbandoned_.clear();
}

bool Connection::connected() const {
    // A backend that exists but reports itself closed also counts as not connected.
    return backend_ && backend_->isOpen();
}

QString Connection::driverDescription() const {
    return factory_ ? factory_->describe(request) : driverLabel(request);
}

Backend& Connection::backend() {
    if (!connected()) throw Error(ErrorCode::ConnectionClosed);
    return *backend_;
}

std::optional<std::chrono::steady_clock::time_point> Connection::busySince() const {
    const std::int64_t ticks = busySince_.load();
    // callServer stores 0 whenever no call is under way; any other value is the raw tick count of
    // the outermost call's start.
    if (ticks == 0) return std::nullopt;
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks));
}

// The flag and reason are set even without a backend or when it cannot break off; the result only
// tells whether the call under way was broken off.
bool Connection::abandon(const QString& reason) {
    std::lock_guard lock(swapping_);
    whyAbandoned_ = reason;
    abandoned_ = true;
    return backend_ && backend_->abortFromElsewhere();
}

// Costs a few atomic operations and a clock read a call: nothing next to a trip to the server. A
// call nested in runTogether's work belongs to the one under way.
template <typename Call>
auto Connection::callServer(Call call) -> decltype(call(std::declval<Backend&>())) {
    // backend() throws ConnectionClosed before anything is counted, so a closed connection never
    // stamps a start time.
    Backend& b = backend();
    const auto throwIfAbandoned = [this] {
        if (!abandoned_) return;
        std::lock_guard lock(swapping_);
        throw Error(ErrorCode::ConnectionLost, {whyAbandoned_});
    };
    throwIfAbandoned();
    // Only the outermost call counts and stamps the start: inside runTogether the depth goes from
    // 0 to 1 for the work and from 1 to 2 for each nested execute, so one call number and one
    // start time cover the whole piece.
    if (depth_.fetch_add(1) == 0) {
        calls_.fetch_add(1);
        busySince_.store(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    // The guard undoes the depth on every exit, whether by return or by throw; when the outermost
    // call ends and the depth is back to 0, the start time is reset to 0 and a watch sees no call
    // under way.
    struct Ending {
        Connection& c;
        ~Ending() {
            if (c.depth_.fetch_sub(1) == 1) c.busySince_.store(0);
        }
    } ending{*this};
    try {
        return call(b);
    } catch (const Error&) {
        throwIfAbandoned();  // what the broken-off call says is less telling than why
        throw;
    }
}

void Connection::runTogether(const std::function<void()>& work) {
    callServer([&](Backend& b) { b.runTogether(work); });
}

void Connection::executeDirect(const QString& sql) {
    callServer([&](Backend& b) { b.executeDirect(sql); });
}

std::optional<Transaction> Connection::startTransaction() {
    // Without transactions nothing is sent and the caller gets an empty optional; the support
    // check goes through backend(), so on a closed connection it throws instead.
    if (!backend().supportsTransactions()) return std::nullopt;
    callServer([](Backend& b) { b.beginTransaction(); });
    return Transaction{};
}

std::optional<Transaction> Connection::startReadOnlyTransaction() {
    if (!backend().supportsTransactions()) return std::nullopt;
    callServer([](Backend& b) { b.beginReadOnlyTransaction(); });
    return Transaction{};
}

bool Connection::inTransaction() const {
    return backend_ && backend_->isOpen() && backend_->inTransaction();
}

void Connection::commit(const Transaction&) {
    callServer([](Backend& b) { b.commit(); });
}

void Connection::rollback(const Transaction&) {
    callServer([](Backend& b) { b.rollback(); });
}

void Connection::closeDataSets() {
    for (DataSet* ds : dataSets_) ds->close();
}

void Connection::attach(DataSet* ds) {
    dataSets_.push_back(ds);
}

void Connection::detach(DataSet* ds) {
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), ds), dataSets_.end());
}

QString Field::asString() const {
    // A null value gives an empty string; a date-time comes out in ISO form.
    if (value_.isNull()) return {};
    if (value_.typeId() == QMetaType::QDateTime) return value_.toDateTime().toString(Qt::ISODate);
    return value_.toString();
}

int Field::asInteger() const {
    if (value_.isNull()) return 0;
    bool ok = false;
    const int v = value_.toInt(&ok);
    if (!ok) {
        // A value toInt refuses gets a second try as trimmed text through tryToInt; only when that
        // fails too does FieldNotAnInteger carry the value.
        if (auto parsed = tryToInt(trim(value_.toString()))) return *parsed;
        throw Error(ErrorCode::FieldNotAnInteger, {value_.toString()});
    }
    return v;
}

double Field::asFloat() const {
    if (value_.isNull()) return 0.0;
    bool ok = false;
    const double v = value_.toDouble(&ok);
    if (!ok) throw Error(ErrorCode::FieldNotAFloat, {value_.toString()});
    return v;
}

QDateTime Field::asDateTime() const {
    if (value_.isNull()) return {};
    // A bare date becomes the start of that day in local time.
    if (value_.typeId() == QMetaType::QDate) return value_.toDate().startOfDay();
    return value_.toDateTime();
}

DataSet::DataSet(Connection& connection) : connection_(&connection) {
    connection.attach(this);
}

DataSet::~DataSet() {
    if (connection_) connection_->detach(this);
}

void DataSet::setCommandText(const QString& text) {
    // New text drops every parameter, so setParam calls must follow setCommandText.
    commandText_ = trim(text);
    params_.clear();
}

void DataSet::setParam(const QString& name, const QVariant& value) {
    // Names match without regard to case, and setting a known name again replaces its value
    // instead of adding a second entry.
    for (auto& p : params_) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    params_.append({name, value});
}

void DataSet::open() {
    // Earlier rows are dropped before running, so when execute throws, the data set stays inactive
    // and empty.
    close();
    if (!connection_) throw Error(ErrorCode::DataSetWithoutConnection);
    result_ = connection_->callServer([&](Backend& b) { return b.execute(commandText_, params_); });
    row_ = 0;
    active_ = true;
}

void DataSet::close() {
    active_ = false;
    result_ = ResultSet{};
    row_ = 0;
}

qint64 DataSet::execSQL() {
    // Closing first leaves the data set inactive with no rows after execSQL, even when the command
    // returned rows.
    close();
    if (!connection_) throw Error(ErrorCode::DataSetWithoutConnection);
    return connection_->callServer(
        [&](Backend& b) { return b.execute(commandText_, params_).rowsAffected; });
}

bool DataSet::eof() const {
    // A closed data set reads as at end and empty, so a loop over it runs zero times.
    return !active_ || row_ >= result_.rows.size();
}

bool DataSet::isEmpty() const {
    return !active_ || result_.rows.isEmpty();
}

void DataSet::first() {
    row_ = 0;
}

void DataSet::next() {
    // The cursor stops one past the last row, where eof holds.
    if (row_ < result_.rows.size()) ++row_;
}

Field DataSet::fieldByName(const QString& name) const {
    if (!active_) throw Error(ErrorCode::DataSetClosed);
    // Column names match without regard to case, and the first match wins.
    for (qsizetype i = 0; i < result_.columns.size(); ++i) {
        if (result_.columns.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            // A row shorter than the column list, or a cursor past the end, yields a null value;
            // only an unknown name throws.
            const QVariant v = row_ < result_.rows.size() && i < result_.rows.at(row_).size()
                                   ? result_.rows.at(row_).at(i)
                                   : QVariant();
            return Field(result_.columns.at(i), v);
        }
    }
    throw Error(ErrorCode::FieldNotFound, {name});
}

Field DataSet::fieldByNumber(int index) const {
    if (!active_) throw Error(ErrorCode::DataSetClosed);
    if (index < 0 || index >= result_.columns.size())
        throw Error(ErrorCode::FieldIndexOutOfRange, {QString::number(index)});
    const QVariant v = row_ < result_.rows.size() && index < result_.rows.at(row_).size()
                           ? result_.rows.at(row_).at(index)
                           : QVariant();
    return Field(result_.columns.at(index), v);
}

void StoredProc::execProc() {
    if (!connection_) throw Error(ErrorCode::ProcedureWithoutConnection);
    connection_->callServer([&](Backend& b) { b.callProcedure(storedProcName); });
}

}  // namespace qv::db
