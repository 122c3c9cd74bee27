// quorvane-cli status: where the database of a settings folder stands against a script, read
// without changing anything: no log, no ledger row, a read-only transaction rolled back.

#include <QDir>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/engine/InterfaceLanguage.h"
#include "app/engine/RunPreparation.h"
#include "app/engine/Services.h"
#include "cli/Command.h"
#include "cli/FolderStartUp.h"
#include "cli/Options.h"
#include "cli/ScriptFile.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalUi.h"
#include "core/BuildLanguage.h"
#include "core/Error.h"
#include "core/texts/CommandLineTexts.h"
#include "db/QtBackend.h"
#include "db/RunLock.h"
#include "runner/ScriptStatus.h"
#include "runner/ScriptWarnings.h"
#include "runner/StatementCursor.h"
#include "script/Scripts.h"

namespace qv::cli {

namespace {

// kPending (1) is not a failure: it means a run would still have work to do. 3 and 64 mean the
// same as they do for run.
enum ExitCode { kNothingPending = 0, kPending = 1, kCannotRead = 3, kUsage = 64 };

// At most this many characters of each pending statement's text are printed.
constexpr int kShownCharacters = 80;

const char* const kUsageText =
    "Usage: quorvane-cli status [--dir DIR] [--script FILE] [--list N]\n"
    "\n"
    "Tells where the database named by DIR's settings stands against the embedded script (or\n"
    "FILE), changing nothing: it connects as 'quorvane-cli run' does, reads the version and\n"
    "GER_SQL_EXECUTADO in a read-only transaction, prepares and translates the script for the\n"
    "connected system as a run would, and writes no log. It prints the database and its\n"
    "system; its version, the version the script expects and the verdict (agrees, differs,\n"
    "an interrupted update that 'quorvane-cli run --resume' continues, or updated: the\n"
    "database stands at the version the script brings); whether a run is updating the\n"
    "database now, and whose (host, process, program, since when; or that runs on it take no\n"
    "run lock: DB2, an Oracle user who may not execute DBMS_LOCK); how many statements would\n"
    "run on this system: with a GUID, applied (in the ledger) or pending, and unguarded (no\n"
    "GUID, or of a kind the ledger never records: they run every time); then the first\n"
    "pending statements with their line and first 80 characters. Of an update that is done,\n"
    "the statements with a GUID that are not in the ledger (a tolerated failure, a row the\n"
    "ledger refused) are not pending: a line 'not recorded N' counts them. The last line is\n"
    "'applied A, pending P, unguarded U'. Warnings on standard error: GUIDs the ledger cannot\n"
    "keep apart or hold (GUID_SQL narrower than the script's longest GUID), and a TRY taken\n"
    "from inside a word.\n"
    "\n"
    "  --dir DIR      folder of the settings files (default: the current folder)\n"
    "  --script FILE  weigh this script (UTF-8) in place of the embedded one\n"
    "  --list N       how many pending statements to list (default 20; 0 lists none)\n"
    "\n"
    "Exit codes:\n"
    "  0  nothing is pending, or the database stands at the version the script brings\n"
    "  1  statements are pending, or an interrupted update waits for 'run --resume'\n"
    "  3  no connection, or the version or the ledger cannot be read\n"
    "  64 wrong arguments, a script file refused, or a settings file larger than 1 MiB";

// list defaults to 20 pending statements. 0 lists none.
struct Options {
    QString dir;
    QString script;
    int list = 20;
};

// Accepts only an integer of zero or more. For example, "-1" or "ten" sets error and returns
// nothing.
std::optional<int> listCount(const QString& value, QString& error) {
    bool ok = false;
    const int n = value.toInt(&ok);
    if (ok && n >= 0) return n;
    error = texts::commandLineTexts().listNeedsCount.arg(value);
    return std::nullopt;
}

bool parseOptions(const QStringList& args, Options& out) {
    QString error;
    for (qsizetype i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--dir") || a == QLatin1String("--script") ||
            a == QLatin1String("--list")) {
            // Unlike run's parser, a missing value breaks the loop at once. switchValue has
            // already set error, so the usage message follows.
            const auto value = switchValue(args, i, error);
            if (!value) break;
            if (a == QLatin1String("--dir")) out.dir = *value;
            if (a == QLatin1String("--script")) out.script = *value;
            // A refused count leaves list at 0, but error is set, so parseOptions fails and that 0
            // is never used.
            if (a == QLatin1String("--list")) out.list = listCount(*value, error).value_or(0);
        } else {
            error = texts::commandLineTexts().unexpectedArgument.arg(a);
        }
    }
    if (error.isEmpty()) return true;
    writeText(stderr, texts::commandLineTexts().commandUsageError.arg(
                          QStringLiteral("status"), error, QString::fromUtf8(kUsageText)));
    return false;
}

void printLine(const QString& text) {
    writeText(stdout, text + QLatin1Char('\n'));
}

// For Oracle the server version held in state is appended. SqlServer, and any value the switch
// does not name, falls through to "SQL Server".
QString systemName(const app::ApplicationState& state) {
    switch (state.session.kind) {
        case DatabaseKind::Firebird:
            return QStringLiteral("InterBase/Firebird");
        case DatabaseKind::Oracle:
            return QStringLiteral("Oracle %1").arg(state.oracleVersion);
        case DatabaseKind::Db2:
            return QStringLiteral("DB2");
        case DatabaseKind::SqlServer:
            break;
    }
    return QStringLiteral("SQL Server");
}

// Differs shares the fallback text with any verdict not listed.
QString verdictText(const ScriptStatus& status) {
    switch (status.verdict) {
        case VersionVerdict::Agrees:
            return QStringLiteral("agrees: 'quorvane-cli run' applies the update");
        case VersionVerdict::Interrupted:
            return QStringLiteral(
                "an interrupted update of this script: 'quorvane-cli run --resume' continues it");
        case VersionVerdict::Updated:
            return QStringLiteral(
                "updated: the database stands at the version the script brings; a run stops at "
                "the script's version check");
        case VersionVerdict::Differs:
            break;
    }
    return QStringLiteral("differs: a run stops at the script's version check");
}

void printVersions(const ScriptStatus& status) {
    const ScriptVersions& script = status.script;
    // A script with no expected version prints "any version". The update version is appended only
    // when the script sets one. For example, expected 5.17 and update 5.18 print "the script
    // expects: 5.17 (and updates to 5.18)".
    printLine(QStringLiteral("version: ") + status.databaseVersion);
    printLine(
        QStringLiteral("the script expects: ") +
        (script.expected ? *script.expected : QStringLiteral("any version")) +
        (script.update ? QStringLiteral(" (and updates to %1)").arg(*script.update) : QString()));
    printLine(QStringLiteral("verdict: ") + verdictText(status));
}

void printPending(const ScriptStatus& status, int list) {
    // Shows the smaller of list and the pending count. For example, list 20 with 7 pending prints
    // "first 7 of ..." and seven lines. With list 0, or nothing pending, not even the heading is
    // printed.
    const qsizetype shown = qMin<qsizetype>(list, status.pending.size());
    if (shown == 0) return;
    printLine(QStringLiteral("first %1 of the pending statements:").arg(shown));
    for (qsizetype i = 0; i < shown; ++i) {
        const PendingStatement& st = status.pending.at(i);
        // Each entry gives the statement's line and the first 80 characters of its text. Longer
        // text is cut with no mark.
        printLine(QStringLiteral("  line %1: %2").arg(st.line).arg(st.text.left(kShownCharacters)));
    }
}

// The run that holds the database's run lock, if any.
QString runUnderWay(const db::LockLook& look) {
    // The cases are checked in this order: no lock offered, lock unreadable, no holder, a holder
    // without a host, a named holder.
    if (!look.offered)
        return QStringLiteral(
            "run under way: cannot tell: runs on this database go on without a run lock");
    // Newlines in the read error become spaces, so the report keeps one line for this item.
    if (!look.unreadable.isEmpty())
        return QStringLiteral("run under way: cannot tell: the run lock could not be read: ") +
               QString(look.unreadable).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!look.holder) return QStringLiteral("run under way: none");
    const db::LockHolder& holder = *look.holder;
    // A holder that recorded no host is reported without process, program or time.
    if (holder.host.isEmpty())
        return QStringLiteral("run under way: yes, by a run that has not named itself");
    // since is shown in local time. ", user X" is appended only when the holder recorded a user.
    return QStringLiteral("run under way: %1, process %2 (%3), since %4%5")
        .arg(holder.host, QString::number(holder.processId), holder.program,
             holder.since.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             holder.user.isEmpty() ? QString() : QStringLiteral(", user ") + holder.user);
}

// What a run would warn of before its first statement.
void printWarnings(const app::ApplicationState& state, const ScriptStatus& status,
                   const QStringList& lines) {
    // These are the same warnings run prints. The ledger width comes from the status already read
    // instead of being queried again.
    const QList<PreparedStatement> statements =
        prepareScript(lines, app::preparationContextFor(state));
    for (const QString& warning : scriptWarnings(statements, status.ledgerWidth))
        writeText(stderr,
                  texts::commandLineTexts().commandWarning.arg(QStringLiteral("status"), warning));
}

void printReport(const app::ApplicationState& state, const ScriptStatus& status,
                 const db::LockLook& lock, int list) {
    // guarded counts every statement with a GUID: applied, pending and not recorded. For example,
    // 30 applied, 5 pending and 2 not recorded give "37 with a GUID (30 applied, 5 pending, 2 not
    // recorded)".
    const int pending = int(status.pending.size());
    const int guarded = status.applied + pending + status.notRecorded;
    const QString notRecorded = status.notRecorded
                                    ? QStringLiteral(", %1 not recorded").arg(status.notRecorded)
                                    : QString();
    printLine(QStringLiteral("database: %1 (%2)").arg(state.settings.database, systemName(state)));
    printVersions(status);
    printLine(runUnderWay(lock));
    printLine(QStringLiteral("statements on this system: %1 with a GUID (%2 applied, %3 "
                             "pending%4), %5 unguarded")
                  .arg(guarded)
                  .arg(status.applied)
                  .arg(pending)
                  .arg(notRecorded)
                  .arg(status.unguarded));
    printPending(status, list);
    // Not-recorded statements are kept apart from the pending ones, so they get their own line
    // before the summary.
    if (status.notRecorded) printLine(QStringLiteral("not recorded %1").arg(status.notRecorded));
    // The summary is the last line the report writes to standard output, in the format the usage
    // text promises.
    printLine(QStringLiteral("applied %1, pending %2, unguarded %3")
                  .arg(status.applied)
                  .arg(pending)
                  .arg(status.unguarded));
}

int reportStatus(const Options& options, const QStringList& lines) {
    // status asks nothing of the user. Any confirmation raised during start-up is answered No.
    TerminalUi ui(Answer::No);
    app::ApplicationState state(db::qtBackendFactory(), ui);
    app::Captions captions;
    app::applyLanguage(state, captions, qv::kBuildLanguage);
    ScriptStatus status;
    db::LockLook lock;
    try {
        // A failed start-up has already reported itself, so only the exit code is returned here.
        if (!startUpInFolder(state, options.dir, app::defaultServices(), "status"))
            return kCannotRead;
        // The script status is read first, then the lock. An exception from either ends the
        // command with 3, or with 64 for a refused settings file.
        status = readScriptStatus(state.session, lines, app::preparationContextFor(state));
        lock = db::lookAtLock(state.session);
    } catch (const std::exception& e) {
        writeText(stderr, texts::commandLineTexts().commandMessage.arg(
                              QStringLiteral("status"), userMessage(e, state.texts)));
        return isRefusedSettingsFile(e) ? kUsage : kCannotRead;
    }
    // A script that is not terminated is warned about, but its status is still reported.
    if (!status.complete)
        writeText(stderr,
                  texts::commandLineTexts().commandWarning.arg(
                      QStringLiteral("status"), texts::commandLineTexts().scriptUnterminated));
    printWarnings(state, status, lines);
    printReport(state, status, lock, options.list);
    // Flushes the report to standard output before the exit code is returned.
    std::fflush(stdout);
    // Killed after its last statement with a GUID, an update still has its final version to set.
    const bool done = status.pending.isEmpty() && status.verdict != VersionVerdict::Interrupted;
    return done ? kNothingPending : kPending;
}

int status(const QStringList& args) {
    Options options;
    if (!parseOptions(args, options)) return kUsage;
    // Without --script the embedded script is weighed. A refused script file gives 64.
    if (options.script.isEmpty()) return reportStatus(options, embeddedScriptLines());
    const auto lines = readScriptFor("status", options.script);
    return lines ? reportStatus(options, *lines) : kUsage;
}

// Registers "status" during static initialisation, with its summary, its usage text and its entry
// point.
const RegisterCommand registration("status",
                                   {"tell where a database stands against the script, read-only",
                                    kUsageText, status});

}  // namespace

}  // namespace qv::cli
