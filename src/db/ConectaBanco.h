#pragma once
// Connecting to the customer's database with a first-choice and a fallback driver, and
// reading its version.

#include <QList>

#include "app/state/Principal.h"

namespace qv {

// One failed opening of the connection: the driver, as the user reads it, and its message.
struct ConnectionAttempt {
    QString driver;
    QString message;
};

// Fills SQLConnection for BancoDados (and DriverBanco for Oracle and SQL Server) and opens
// it; a failed opening is tried once more (second-choice driver for Oracle and SQL Server).
// Raises the second failure; DB2's failure is dropped and leaves the connection closed.
// Every failed opening is added to `failedAttempts` when it is given.
void ConfiguraConexao(Principal& frm, QList<ConnectionAttempt>* failedAttempts = nullptr);

// True only on Windows 95 and 98, which need the older driver libraries.
bool UsaDriver409x();

// Every new SQL Server connection speaks Brazilian Portuguese (dates, messages).
void SQLConnectionAfterConnect(Principal& frm);

// Connects (four attempts for Firebird, Oracle and SQL Server; one for DB2) and reads the
// version. False, after one error dialog, when every attempt failed: sPvMsgErroBD, the last
// message, then every attempt's driver and message in order.
bool ConectaBanco(Principal& frm);

// The text of that dialog.
QString connectionFailureText(const Principal& frm, const QString& lastMessage,
                              const QList<ConnectionAttempt>& attempts);

// VersaoBancoAtual, sPvReleaseAtual and dPvVersaoOracle from the database; every failure is
// absorbed and leaves the values not yet written as they were.
void LeVersaoBanco(Principal& frm);

}  // namespace qv
