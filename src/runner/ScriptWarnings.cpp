/*
 * Collects the pre-run warnings, GUID problems from unrecordableGuids first and then tolerance
 * markers taken from inside a word, and turns each into the text the command line prints.
 */
#include "runner/ScriptWarnings.h"

#include "runner/GuidCheck.h"

namespace qv {

// Only statements taken for execution are checked. A non-empty toleranceWord marks a warning, and
// its line is made 1-based from textLine.
QList<ToleranceWarning> toleranceInsideWords(const QList<PreparedStatement>& statements) {
    QList<ToleranceWarning> warnings;
    for (const PreparedStatement& st : statements)
        if (st.taken() && !st.toleranceWord.isEmpty())
            warnings.append({st.textLine + 1, st.toleranceWord});
    return warnings;
}

QString toleranceWarningText(const ToleranceWarning& warning) {
    return QStringLiteral(
               "line %1: the TRY that marks the statement's failure as tolerated is taken from "
               "the word %2, which the statement then holds without those three letters")
        .arg(warning.line)
        .arg(warning.word);
}

// Each of the two lists keeps the order its own function returns.
QStringList scriptWarnings(const QList<PreparedStatement>& statements,
                           std::optional<int> ledgerWidth) {
    QStringList texts;
    for (const GuidWarning& warning : unrecordableGuids(statements, ledgerWidth))
        texts << guidWarningText(warning);
    for (const ToleranceWarning& warning : toleranceInsideWords(statements))
        texts << toleranceWarningText(warning);
    return texts;
}

}  // namespace qv
