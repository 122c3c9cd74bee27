#pragma once
// One run at a time per database. The lock belongs to a database session that the run opens for
// the lock alone and keeps for its whole length: however the run ends (a kill, a lost
// connection, a machine switched off), the server ends that session and with it the lock, so
// no lock is ever left behind for someone to clear. Who holds it is written in a reserved row of
// the ledger GER_SQL_EXECUTADO, where a run that finds the lock taken reads it.
//
// How each system holds it (RunLockSystems.cpp):
// - Firebird: the holder row names the holder's attachment, and the lock is held while that
//   attachment is listed in MON$ATTACHMENTS; runs take their turn by updating the row in a
//   short no-wait transaction. Nothing of the ledger stays locked, so the script's own
//   statements on it (a DELETE of every row, a new index, which waits for every open writer of
//   the table) never wait on the lock.
// - SQL Server: sp_getapplock, owned by the session.
// - Oracle, DB2: a row lock on a second reserved row, kept by an open transaction.

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "db/DatabaseSession.h"

namespace qv::db {

// Who holds the lock, as the holder wrote it.
struct LockHolder {
    QString host;
    qint64 processId = 0;
    QString program;
    QDateTime since;
    QString session;  // Firebird: the holder's attachment; empty elsewhere
    bool operator==(const LockHolder&) const = default;
};

// The holder row's text, one "key=value" line each; the parser skips what it does not know and
// gives nothing for a text that names nobody.
QString lockHolderText(const LockHolder& holder);
std::optional<LockHolder> parseLockHolder(const QString& text);

// GUID_SQL of the reserved rows. A script's GUID ends before its first '}', so it can never be
// one of them, and no ledger look-up of a statement finds them.
inline const QString kHolderRowGuid = QStringLiteral("{QUORVANE:EXECUCAO}");
inline const QString kLockRowGuid = QStringLiteral("{QUORVANE:RESERVA}");  // Oracle, DB2

// How long a run that finds the lock taken keeps trying, and how long it waits between tries.
struct LockPatience {
    int totalMs = 3000;
    int pauseMs = 150;
};

// The lock went to another run while this one had let go of it (RunLock::stepBack).
class RunLockLost : public DbError {
  public:
    explicit RunLockLost(LockHolder holder);
    const LockHolder& holder() const { return holder_; }

  private:
    LockHolder holder_;
};

// A lock taken: held until destroyed, which closes its session.
class RunLock {
  public:
    RunLock(std::unique_ptr<DatabaseSession> session, LockHolder holder, LockPatience patience,
            std::function<void(int)> pause);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    const LockHolder& holder() const { return holder_; }
    DatabaseSession& session() { return *session_; }

    // Around a statement of the run that names the ledger. A row lock lets go before it, so
    // that the statement never waits on its own run; after it the lock is taken back and the
    // holder row written again (the statement may have deleted it). Throws RunLockLost when
    // another run has taken the lock meanwhile; a row that stays locked by a transaction of
    // this run's own is left as it is.
    void stepAside();
    void stepBack(DatabaseSession& runSession);

  private:
    std::unique_ptr<DatabaseSession> session_;
    LockHolder holder_;
    LockPatience patience_;
    std::function<void(int)> pause_;
};

struct RunLockOutcome {
    std::unique_ptr<RunLock> lock;     // taken
    std::optional<LockHolder> heldBy;  // another run holds it (fields empty when it is unnamed)
    QString problem;                   // it could not be set up at all: the server's message
};

// Opens a session of its own like `runSession` (same driver and settings, never waiting on
// locks), and takes the lock there for `me` (its session is filled in). A run that finds the
// lock taken tries again after `patience.pauseMs` until `patience.totalMs` have passed, so
// that of two runs started together one proceeds and the other names it. `pause` sleeps.
RunLockOutcome lockDatabaseForRun(DatabaseSession& runSession,
                                  std::shared_ptr<BackendFactory> backends, LockHolder me,
                                  LockPatience patience, const std::function<void(int)>& pause);

// Who holds the lock now, read without taking it (Oracle and DB2 try the row and let go at
// once). Call it outside a transaction. Empty when no run holds it, or when it cannot be read.
std::optional<LockHolder> findLockHolder(DatabaseSession& session);

}  // namespace qv::db
