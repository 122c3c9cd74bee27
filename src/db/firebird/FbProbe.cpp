/*
 * Checks whether a Firebird database answers. It builds a parameter block with the user, the
 * password and a connect timeout, attaches, and asks for the on-disk structure version, so that
 * the server must answer a request. It then detaches. The reply is discarded; only whether the
 * attach and the request succeed matters.
 */
#include "db/firebird/FbProbe.h"

#include <ibase.h>

#include <QByteArray>

#include "db/firebird/FbStatus.h"

namespace qv::db::firebird {

namespace {

// The length takes one byte, so a value longer than 255 bytes is cut to its first 255.
void addText(QByteArray& dpb, char tag, const QByteArray& value) {
    dpb.append(tag);
    dpb.append(char(qMin<qsizetype>(value.size(), 255)));
    dpb.append(value.left(255));
}

// Numbers in a parameter block are little-endian, whatever the machine.
void addNumber(QByteArray& dpb, char tag, quint32 value) {
    dpb.append(tag);
    dpb.append(char(4));
    // For example, 30 is written as 1E 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) dpb.append(char((value >> shift) & 0xff));
}

QByteArray parameterBlock(const QString& user, const QString& password,
                          std::chrono::milliseconds timeout) {
    QByteArray dpb(1, char(isc_dpb_version1));
    addText(dpb, isc_dpb_user_name, user.toUtf8());
    addText(dpb, isc_dpb_password, password.toUtf8());
    // Whole seconds, rounded down: the probe's caller waits a little longer than `timeout`.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(timeout).count();
    // At least one second is sent: 400 ms floors to 0 and goes as 1, and 2500 ms goes as 2.
    addNumber(dpb, isc_dpb_connect_timeout, quint32(qMax<qint64>(1, seconds)));
    return dpb;
}

}  // namespace

void probeDatabase(const QString& database, const QString& user, const QString& password,
                   std::chrono::milliseconds timeout) {
    const QByteArray dpb = parameterBlock(user, password, timeout);
    const QByteArray name = database.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_attach_database(status, 0, name.constData(), &db, static_cast<short>(dpb.size()),
                        dpb.constData());
    // A failed attach throws here, before there is a handle to detach.
    check(status);
    const char item = isc_info_ods_version;
    char answer[32];
    isc_database_info(status, &db, 1, &item, sizeof answer, answer);
    // The detach uses a status array of its own, so a failed detach cannot hide the outcome of the
    // info request, which is checked after it.
    ISC_STATUS_ARRAY ignored;
    isc_detach_database(ignored, &db);
    check(status);
}

}  // namespace qv::db::firebird
