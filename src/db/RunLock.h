#pragma once
// One run at a time per database. The lock belongs to a database session that the run opens for
// the lock alone and keeps for its whole length: however the run ends (a kill, a lost
// connection, a machine switched off), the server ends that session and with it the lock, so
// no lock is ever left behind for someone to clear. The lock writes nothing into the
// database's tables and holds nothing that a statement of the script could wait on.
//
// How each system holds it (RunLockSystems.cpp):
// - Firebird: a session context variable of the lock's attachment, read by the others in
//   MON$CONTEXT_VARIABLES; two claimants settle it by their attachment ids.
// - SQL Server: sp_getapplock, owned by the session.
// - Oracle: DBMS_LOCK, owned by the session, where the user may execute it.
// - DB2: nothing that needs no rows in the database's tables: runs go on without a lock.

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "db/DatabaseSession.h"

namespace qv::db {

// Who holds the lock: as the server knows the holder's session where it does, as the holder
// told it otherwise.
struct LockHolder {
    QString host;
    qint64 processId = 0;
    QString program;
    QDateTime since;
    QString user;  // the database user, where the server names it
    bool operator==(const LockHolder&) const = default;
};

// The holder as it tells itself to others (Firebird: within the context variable's 255 bytes,
// after the state); the parser skips what it does not know.
QString lockHolderText(const LockHolder& holder);
LockHolder parseLockHolder(const QString& text);

// The GUID_SQL prefix of the ledger rows that earlier versions reserved for the lock.
inline const QString kReservedRowPrefix = QStringLiteral("{QUORVANE:");

// How long a run that finds the lock taken keeps trying, how it waits, and what ends the wait
// at once.
struct LockWait {
    int totalMs = 3000;
    int pauseMs = 150;
    int claimPauseMs = 20;  // Firebird: while a later claimant withdraws
    std::function<void(int)> pause;
    std::function<bool()> interrupted = [] { return false; };
};

// A lock taken: held until destroyed, which closes its session.
class RunLock {
  public:
    RunLock(std::unique_ptr<DatabaseSession> session, LockHolder holder);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    const LockHolder& holder() const { return holder_; }

  private:
    std::unique_ptr<DatabaseSession> session_;
    LockHolder holder_;
};

struct RunLockOutcome {
    std::unique_ptr<RunLock> lock;     // taken
    std::optional<LockHolder> heldBy;  // another run holds it (fields empty when it is unnamed)
    bool interrupted = false;          // a signal ended the wait
    // Neither taken nor held elsewhere: the run goes on without a lock. `offered` is false
    // where the system gives no means; otherwise `problem` is the server's message.
    bool offered = true;
    QString problem;

    bool unavailable() const { return !offered || !problem.isEmpty(); }
};

// Opens a session of its own like `runSession` (same driver and settings) and takes the lock
// there for `me`. A run that finds the lock taken tries again after `wait.pauseMs` until
// `wait.totalMs` have passed, so that of two runs started together one proceeds and the other
// names it.
RunLockOutcome lockDatabaseForRun(DatabaseSession& runSession,
                                  std::shared_ptr<BackendFactory> backends, const LockHolder& me,
                                  const LockWait& wait);

// Who holds the lock now, read without taking it.
struct LockLook {
    std::optional<LockHolder> holder;  // a run holds it
    bool offered = true;               // false: runs on this system go on without a lock
    QString unreadable;                // the lock could not be read: why
};
LockLook lookAtLock(DatabaseSession& session);

// Deletes the ledger rows that earlier versions reserved for the lock, in a committed
// transaction of its own; a missing ledger, or any other failure, is passed over.
void removeReservedRows(DatabaseSession& session);

}  // namespace qv::db
