/*
 * Converts between the client library's XSQLVAR buffers and QVariant. readColumn dispatches on the
 * column type with the nullable bit masked off: scaled integers become doubles, dates and times
 * are decoded through tm, and blobs are read segment by segment. writeParameter binds one of three
 * things: a NULL, a freshly written blob's id, or the value rebound as UTF-8 text that the engine
 * converts to the column's type. The caller's storage and null indicator must outlive the
 * statement, since var points into both.
 */
#include "db/firebird/FbValues.h"

#include <QDateTime>
#include <cstring>
#include <ctime>

#include "db/firebird/FbStatus.h"
#include "db/sql/Backend.h"

namespace qv::db::firebird {

namespace {

constexpr short kUtf8CharSet = 4;
constexpr int kMaxTextParameter = 32765;

template <typename T>
T fromBuffer(const char* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// Exact up to 10^22. MinGW's pow(10, -n) is not always the nearest double to 10^-n, so that 65
// scaled by -1 came out as 6.500000000000001; a division by an exact power rounds only once.
double powerOfTen(int exponent) {
    double power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

// Scale is the power of ten applied to the stored integer: 65 with scale -1 gives 65 / 10 = 6.5,
// and 3 with scale 2 gives 300.0; only scale 0 keeps an integer QVariant.
QVariant scaled(qint64 value, short scale) {
    if (scale == 0) return QVariant::fromValue(value);
    if (scale < 0) return QVariant(double(value) / powerOfTen(-scale));
    return QVariant(double(value) * powerOfTen(scale));
}

QDate dateFromTm(const tm& t) {
    // tm counts years from 1900 and months from 0.
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

QTime timeFromTm(const tm& t, ISC_TIME raw) {
    // ISC_TIME counts ten-thousandths of a second; raw 123456789 leaves 6789 below the second,
    // which gives 678 ms.
    return QTime(t.tm_hour, t.tm_min, t.tm_sec, int((raw % 10000) / 10));
}

QVariant readTimestamp(const char* data) {
    const auto ts = fromBuffer<ISC_TIMESTAMP>(data);
    tm t{};
    isc_decode_timestamp(&ts, &t);
    return QDateTime(dateFromTm(t), timeFromTm(t, ts.timestamp_time));
}

QVariant readDate(const char* data) {
    const auto d = fromBuffer<ISC_DATE>(data);
    tm t{};
    isc_decode_sql_date(&d, &t);
    return dateFromTm(t);
}

QVariant readTime(const char* data) {
    const auto raw = fromBuffer<ISC_TIME>(data);
    tm t{};
    isc_decode_sql_time(&raw, &t);
    return timeFromTm(t, raw);
}

QByteArray readBlob(isc_db_handle* db, isc_tr_handle* tr, ISC_QUAD id) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    isc_open_blob2(status, db, tr, &blob, &id, 0, nullptr);
    check(status);
    QByteArray out;
    char segment[8192];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS rc = isc_get_segment(status, &blob, &length, sizeof segment, segment);
        // isc_segment means the buffer held only part of a segment and more follows; any other
        // nonzero code, the end of the blob included, ends the loop.
        if (rc != 0 && rc != isc_segment) break;
        out.append(segment, length);
    }
    // The message is taken before closing because isc_close_blob writes into the same status
    // vector; only the end-of-blob code counts as success.
    const bool ended = status[1] == isc_segstr_eof;
    QString error = ended ? QString() : statusMessage(status);
    isc_close_blob(status, &blob);
    if (!ended) throw systemError(error);
    return out;
}

QVariant readBlobColumn(isc_db_handle* db, isc_tr_handle* tr, const XSQLVAR& var) {
    const QByteArray bytes = readBlob(db, tr, fromBuffer<ISC_QUAD>(var.sqldata));
    // Text blobs are decoded as UTF-8; any other subtype stays as raw bytes.
    if (var.sqlsubtype == isc_blob_text) return QString::fromUtf8(bytes);
    return bytes;
}

// Fixed-length text comes padded with blanks; callers compare it as exact text.
QString unpadded(const char* data, int length) {
    QString text = QString::fromUtf8(data, length);
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QChar(' ')) --end;
    text.truncate(end);
    return text;
}

ISC_QUAD writeBlob(isc_db_handle* db, isc_tr_handle* tr, const QByteArray& bytes) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, db, tr, &blob, &id, 0, nullptr);
    check(status);
    // Written in pieces of at most 32768 bytes, which fit the segment length's unsigned short;
    // 70000 bytes go as 32768, 32768 and 4464. An empty array gives an empty blob.
    for (qsizetype offset = 0; offset < bytes.size(); offset += 32768) {
        const auto length =
            static_cast<unsigned short>(qMin<qsizetype>(32768, bytes.size() - offset));
        if (isc_put_segment(status, &blob, length, bytes.constData() + offset) != 0) {
            // Saved before isc_cancel_blob overwrites status.
            const QString error = statusMessage(status);
            isc_cancel_blob(status, &blob);
            throw systemError(error);
        }
    }
    isc_close_blob(status, &blob);
    check(status);
    return id;
}

QByteArray parameterBytes(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QByteArray:
            return value.toByteArray();
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
        case QMetaType::Bool:
            return value.toBool() ? "TRUE" : "FALSE";
        case QMetaType::Double:
        case QMetaType::Float:
            // 17 significant digits give back the same double when the engine parses the text.
            return QByteArray::number(value.toDouble(), 'g', 17);
        default:
            return value.toString().toUtf8();
    }
}

}  // namespace

QVariant readColumn(isc_db_handle* db, isc_tr_handle* tr, const XSQLVAR& var) {
    // Bit 1 of sqltype marks a nullable column; only then does sqlind hold an indicator.
    if ((var.sqltype & 1) && *var.sqlind < 0) return {};
    const char* data = var.sqldata;
    switch (var.sqltype & ~1) {
        case SQL_TEXT:
            return unpadded(data, var.sqllen);
        case SQL_VARYING:
            // A VARYING buffer starts with a 2-byte length, followed by the bytes.
            return QString::fromUtf8(data + 2, fromBuffer<short>(data));
        case SQL_SHORT:
            return scaled(fromBuffer<ISC_SHORT>(data), var.sqlscale);
        case SQL_LONG:
            return scaled(fromBuffer<ISC_LONG>(data), var.sqlscale);
        case SQL_INT64:
            return scaled(fromBuffer<ISC_INT64>(data), var.sqlscale);
        case SQL_FLOAT:
            return double(fromBuffer<float>(data));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return fromBuffer<double>(data);
        case SQL_TIMESTAMP:
            return readTimestamp(data);
        case SQL_TYPE_DATE:
            return readDate(data);
        case SQL_TYPE_TIME:
            return readTime(data);
        case SQL_BOOLEAN:
            return fromBuffer<FB_BOOLEAN>(data) != FB_FALSE;
        case SQL_BLOB:
            return readBlobColumn(db, tr, var);
        default:
            // Types not handled here read as an invalid QVariant, the same as NULL.
            return {};
    }
}

void writeParameter(isc_db_handle* db, isc_tr_handle* tr, XSQLVAR& var, const QVariant& value,
                    QByteArray& storage, ISC_SHORT& nullIndicator) {
    var.sqlind = &nullIndicator;
    if (value.isNull()) {
        nullIndicator = -1;
        var.sqltype |= 1;
        // The buffer is at least 10 bytes: sqllen 4 gives 10, sqllen 20 gives 22.
        storage = QByteArray(qMax<int>(var.sqllen, 8) + 2, '\0');
        var.sqldata = storage.data();
        return;
    }
    nullIndicator = 0;
    if ((var.sqltype & ~1) == SQL_BLOB) {
        // The blob is written in the same transaction, and only its id is bound.
        const ISC_QUAD id = writeBlob(db, tr, parameterBytes(value));
        storage = QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
        var.sqldata = storage.data();
        return;
    }
    storage = parameterBytes(value);
    if (storage.size() > kMaxTextParameter)
        throw Error(ErrorCode::ParameterTooLong, {QString::number(storage.size())});
    // Every other value is rebound as nullable UTF-8 text, whatever the column's type, and the
    // engine converts it.
    var.sqltype = SQL_TEXT | 1;
    var.sqlsubtype = kUtf8CharSet;
    var.sqlscale = 0;
    var.sqllen = static_cast<ISC_SHORT>(storage.size());
    var.sqldata = storage.data();
}

}  // namespace qv::db::firebird
