#pragma once
// GUIDs that the ledger cannot keep apart or cannot hold. A GUID longer than GUID_SQL runs its
// statement, but the insert of its row is refused, so the next run reports the expected failure
// and a resumed run cannot tell the statement applied; a GUID on two statements lets one
// statement's row hide the other's failure. Told before a run, by the status report and by the
// dry run; the run itself goes on as ever.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "runner/StatementCursor.h"

namespace qv {

constexpr int kLedgerGuidLength = 36;  // GUID_SQL holds this many characters

struct GuidWarning {
    // TooLong: longer than a ledger of the usual width holds. BeyondLedger: longer than the
    // connected ledger's GUID_SQL holds; one warning names the longest and counts the rest.
    enum class Kind { TooLong, Repeated, BeyondLedger };
    Kind kind;
    QString guid;
    QList<int> lines;               // 1-based first text line of each statement that carries it
    int width = kLedgerGuidLength;  // the characters GUID_SQL holds
    int count = 1;                  // BeyondLedger: the statements whose GUIDs do not fit
};

// Of the statements taken for execution, in the order of their first line. With the width of
// the connected ledger's GUID_SQL, GUIDs are measured against it; without, against the usual.
QList<GuidWarning> unrecordableGuids(const QList<PreparedStatement>& statements,
                                     std::optional<int> ledgerWidth = std::nullopt);

// The BeyondLedger warning, when the ledger's GUID_SQL is narrower than the longest GUID of the
// statements taken for execution; none when the width is unknown.
std::optional<GuidWarning> guidsBeyondLedger(const QList<PreparedStatement>& statements,
                                             std::optional<int> ledgerWidth);

// The warning as the command line prints it: the lines, the GUID, and what follows.
QString guidWarningText(const GuidWarning& warning);

}  // namespace qv
