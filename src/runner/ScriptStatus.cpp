/*
 * Builds the status report. readScriptStatus prepares every statement the script completes, then
 * reads the database version and the ledger inside one read-only transaction, and weighs each
 * statement taken for execution. A statement whose GUID the ledger holds counts as applied. Every
 * other one is translated and planned as a run would, and its plan's recorded flag, kind and
 * follow-up sort it into pending, unguarded or nothing. ReadOnlyTransaction's destructor rolls
 * back on every exit, including when an Error is thrown.
 */
#include "runner/ScriptStatus.h"

#include <optional>

#include "core/Text.h"
#include "db/DatabaseCatalog.h"
#include "db/VersionProbe.h"
#include "db/sql/Backend.h"
#include "dialect/TranslateStatement.h"
#include "runner/Ledger.h"
#include "runner/RecordedGuids.h"
#include "runner/StatementCursor.h"
#include "runner/StatementPlan.h"

namespace qv {

namespace {

// Rolled back however the report ends: the report must leave nothing behind.
class ReadOnlyTransaction {
  public:
    // The transaction starts in the constructor, so the version probe, the catalogue lookups and
    // the ledger read that follow all run inside it.
    explicit ReadOnlyTransaction(db::Connection& connection)
        : connection_(connection), transaction_(connection.startReadOnlyTransaction()) {}
    // Rolls back only when a transaction was started, closing data sets first. Exceptions are
    // swallowed because a destructor may run while another exception is already unwinding, and a
    // second throw would terminate.
    ~ReadOnlyTransaction() {
        if (!transaction_) return;
        try {
            connection_.closeDataSets();
            connection_.rollback(*transaction_);
        } catch (const std::exception&) {
        }
    }
    // Copying is deleted because a copy would roll back the same transaction a second time.
    ReadOnlyTransaction(const ReadOnlyTransaction&) = delete;
    ReadOnlyTransaction& operator=(const ReadOnlyTransaction&) = delete;

  private:
    db::Connection& connection_;
    std::optional<db::Transaction> transaction_;
};

// An empty version from the probe is treated as unreadable, so the verdict is never computed
// against an empty string.
QString readVersion(db::DatabaseSession& session) {
    const QString version = db::probeVersion(session, {}).database.version;
    if (version.isEmpty()) throw Error(ErrorCode::VersionUnreadable);
    return version;
}

// What a run does with a statement that the ledger does not hold, by its plan.
enum class Weight { Nothing, Unguarded, Pending };

// Translates against the live catalogue for the session's kind and then plans the result. If the
// translation throws, the untranslated text is planned instead. A recorded plan is Pending. Any
// kind other than Withheld, or a withheld plan that has a follow-up, is Unguarded. Only a withheld
// plan without a follow-up weighs Nothing.
Weight weigh(db::DatabaseSession& session, const PreparedStatement& st) {
    const dialect::TranslationTarget target{session.kind, false};
    db::DatabaseCatalog catalog(session);
    dialect::TranslationResult translation;
    try {
        translation = dialect::translateStatement(st.text, target, catalog);
    } catch (const std::exception&) {
        translation.text = st.text;  // the run attempts the statement, and ends there
    }
    const StatementPlan plan = planStatement(st, translation, session.kind);
    if (plan.recorded) return Weight::Pending;
    if (plan.kind != StatementKind::Withheld || plan.followUp) return Weight::Unguarded;
    return Weight::Nothing;
}

// Ledger hits are counted as applied before any translation, so recorded statements are never
// translated here.
void weighStatements(db::DatabaseSession& session, const QList<PreparedStatement>& statements,
                     const RecordedGuids& recorded, ScriptStatus& status) {
    for (const PreparedStatement& st : statements) {
        if (!st.taken()) continue;
        if (recorded.contains(st.guid)) {
            ++status.applied;
            continue;
        }
        switch (weigh(session, st)) {
            case Weight::Pending:
                // When the database already stands at the update's version, a statement that would
                // record but is missing from the ledger counts as notRecorded and is not listed,
                // so an Updated verdict leaves pending empty.
                if (status.verdict == VersionVerdict::Updated)
                    ++status.notRecorded;
                else
                    status.pending.append({st.textLine + 1, st.text});
                break;
            case Weight::Unguarded:
                ++status.unguarded;
                break;
            case Weight::Nothing:
                break;
        }
    }
}

}  // namespace

// Checks run in this order: agreement with the expected version, or no expected version at all;
// the update version with every T removed, so an update of 5.2T3 matches a database at 5.23; then
// the half-way version derived from the update. An empty update skips the second check. Differs is
// returned only when none of these match.
VersionVerdict versionVerdict(const QString& database, const ScriptVersions& script) {
    if (!script.expected || versionsAgree(database, *script.expected))
        return VersionVerdict::Agrees;
    const QString update = script.update.value_or(QString());
    if (!update.isEmpty() && database == replaceAll(update, QStringLiteral("T"), QString()))
        return VersionVerdict::Updated;
    const QString interrupted = interruptedUpdateVersion(update);
    if (!interrupted.isEmpty() && database == interrupted) return VersionVerdict::Interrupted;
    return VersionVerdict::Differs;
}

ScriptStatus readScriptStatus(db::DatabaseSession& session, const QStringList& lines,
                              const PreparationContext& ctx) {
    const QList<PreparedStatement> statements = prepareScript(lines, ctx);
    ScriptStatus status;
    status.script = scriptVersions(statements);
    // An empty script is complete. Otherwise the script is complete only when the last prepared
    // statement ends on the last line; prepareScript stops quietly before an unterminated
    // statement, so ten lines whose last statement ends at index 7 give false.
    status.complete = lines.isEmpty() ||
                      (!statements.isEmpty() && statements.last().lastLine == lines.size() - 1);

    // Declared before the reads so that the rollback comes after all of them, also when
    // readVersion or the ledger read throws.
    ReadOnlyTransaction transaction(session.connection);
    status.databaseVersion = readVersion(session);
    status.verdict = versionVerdict(status.databaseVersion, status.script);
    status.ledgerWidth = ledgerGuidWidth(session);
    weighStatements(session, statements, RecordedGuids::read(session.lookUp), status);
    return status;
}

}  // namespace qv
