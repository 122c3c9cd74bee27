/*
 * Ends a run that reached its last line, and keeps the note of applied statements whose ledger
 * rows were refused. completeRun's order matters. The limit is settled and the unrecorded note
 * written while the log is still open, then Firebird and DB2 reconnect or Oracle recompiles its
 * invalid triggers. Only after the interface is reset and the end message shown is the log closed
 * and, in Spanish, opened.
 */
#include "runner/Completion.h"

#include <QFileInfo>

#include "core/texts/UserTexts.h"
#include "runner/LimitTransaction.h"
#include "runner/Reconnect.h"
#include "runner/RunState.h"

namespace qv {

namespace {

void reconnect(RunState& run) {
    const DatabaseKind kind = run.session.kind;
    if (kind != DatabaseKind::Firebird && kind != DatabaseKind::Db2) return;
    // The limit is settled by now; a refusal here ends the run like any failed commit.
    if (const auto refused = reconnectDuringRun(run)) throw systemError(*refused);
}

void recompileOracleTriggers(db::DatabaseSession& session) {
    if (session.kind != DatabaseKind::Oracle) return;
    db::DataSet& triggers = session.statement;
    triggers.close();
    triggers.setCommandText(invalidTriggersSql());
    triggers.open();
    // Each row holds a ready ALTER TRIGGER … COMPILE statement run through lookUp; a trigger that
    // fails to compile is passed over so the rest still get their turn.
    while (!triggers.eof()) {
        try {
            session.lookUp.close();
            session.lookUp.setCommandText(triggers.fieldByNumber(0).asString());
            session.lookUp.execSQL();
        } catch (const std::exception&) {
        }
        triggers.next();
    }
}

void openLogForUser(RunState& run) {
    // Only a Spanish run whose log file exists opens it. If the file cannot be opened, the user is
    // shown why and LogNotShown is raised.
    if (run.options.language != Language::Spanish || !QFileInfo::exists(run.logPath)) return;
    if (run.ui.openTextFile(run.logPath)) return;
    run.ui.showError(run.options.texts.cannotOpenLog);
    throw Error(ErrorCode::LogNotShown);
}

}  // namespace

QString invalidTriggersSql() {
    return QStringLiteral(
        "SELECT 'alter trigger ' ||  object_name || ' compile' FROM   user_objects WHERE  status = "
        "'INVALID' and    object_type = 'TRIGGER' ORDER BY object_type, object_name");
}

void noteUnrecordedStatement(RunState& run, int line, const QString& guid, const QString& reason) {
    UnrecordedStatements& unrecorded = run.unrecorded;
    // The count rises on every call, but only the first call keeps its details: three notes give
    // count 3 with the first note's line, guid and reason.
    if (unrecorded.count++ > 0) return;
    unrecorded.line = line;
    unrecorded.guid = guid;
    unrecorded.reason = reason;
}

void tellUnrecordedStatements(RunState& run) {
    UnrecordedStatements& unrecorded = run.unrecorded;
    if (unrecorded.count == 0) return;
    run.log.writeLine(texts::statementsNotRecordedLine(
        run.options.texts, unrecorded.count, unrecorded.line, unrecorded.guid, unrecorded.reason));
    // Resetting the note makes any later call write nothing.
    unrecorded = {};
}

void completeRun(RunState& run) {
    settleLimit(run);
    tellUnrecordedStatements(run);
    reconnect(run);
    recompileOracleTriggers(run.session);
    run.ui.clearStatement();
    run.ui.setBusyCursor(false);
    if (!run.options.automatic)
        run.ui.showMessage(texts::runFinishedMessage(run.options.texts, run.logFileName));
    run.log.close();
    openLogForUser(run);
}

}  // namespace qv
