#pragma once
// Conversions between the client library's column buffers and QVariant.

#include <ibase.h>

#include <QVariant>

namespace qv::db::firebird {

// The value in an output column buffer; NULL gives an invalid QVariant.
QVariant readColumn(isc_db_handle* db, isc_tr_handle* tr, const XSQLVAR& var);

// Fills an input parameter with `value`: as text that the engine converts to the column's
// type, or as a new blob for blob parameters. `storage` keeps the bytes alive.
void writeParameter(isc_db_handle* db, isc_tr_handle* tr, XSQLVAR& var, const QVariant& value,
                    QByteArray& storage, ISC_SHORT& nullIndicator);

}  // namespace qv::db::firebird
