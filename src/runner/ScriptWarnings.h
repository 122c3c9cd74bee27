#pragma once
// What the run, the status report and the dry run warn of before the first statement: GUIDs the
// ledger cannot keep apart or hold (GuidCheck.h), and a "TRY" taken from inside a word. The
// tolerance rule removes the three letters wherever they stand in a statement's start, so
// "UPDATE CLIENTE SET COUNTRY = 1" runs as "... SET COUN = 1" and its failure is hidden; scripts
// are written for the rule, so it stays, and the statements where it bites are told.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "runner/Preparation.h"

namespace qv {

struct ToleranceWarning {
    int line = 0;  // 1-based first text line of the statement
    QString word;  // the word the "TRY" was taken from
};

// Of the statements taken for execution, in the script's order.
QList<ToleranceWarning> toleranceInsideWords(const QList<PreparedStatement>& statements);

// The warning as the command line prints it.
QString toleranceWarningText(const ToleranceWarning& warning);

// Every warning's text, GUIDs first; `ledgerWidth` as unrecordableGuids takes it.
QStringList scriptWarnings(const QList<PreparedStatement>& statements,
                           std::optional<int> ledgerWidth);

}  // namespace qv
