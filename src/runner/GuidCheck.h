#pragma once
// GUIDs that the ledger cannot keep apart or cannot hold. A GUID longer than GUID_SQL runs its
// statement, but the insert of its row is refused without a word, so the next run reports the
// expected failure; a GUID on two statements lets one statement's row hide the other's failure.
// Told before a run and by the dry run; the run itself goes on as ever.

#include <QList>
#include <QString>
#include <QStringList>

#include "runner/Preparation.h"

namespace qv {

constexpr int kLedgerGuidLength = 36;  // GUID_SQL holds this many characters

struct GuidWarning {
    enum class Kind { TooLong, Repeated };
    Kind kind;
    QString guid;
    QList<int> lines;  // 1-based first text line of each statement that carries it
};

// The statements of a script as the runner takes them, up to one the script cannot complete
// (the run and the dry run report that one themselves).
QList<PreparedStatement> prepareScript(const QStringList& lines, const PreparationContext& ctx);

// Of the statements taken for execution, in the order of their first line.
QList<GuidWarning> unrecordableGuids(const QList<PreparedStatement>& statements);

// The warning as the command line prints it: the lines, the GUID, and what follows.
QString guidWarningText(const GuidWarning& warning);

}  // namespace qv
