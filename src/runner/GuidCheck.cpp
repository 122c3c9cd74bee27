/*
 * Finds the statements whose GUIDs the ledger cannot hold or cannot tell apart, and words each
 * finding as a warning line. guidsBeyondLedger measures the GUIDs of taken statements against a
 * known ledger width and folds every overflow into one warning. unrecordableGuids starts from that
 * warning, adds TooLong warnings only when no width is known, and adds one Repeated warning per
 * GUID found on several statements, then orders them all by first line. guidWarningText turns any
 * of the three kinds into text, using the helpers that shorten a runaway GUID and list the line
 * numbers.
 */
#include "runner/GuidCheck.h"

#include <QHash>
#include <algorithm>

namespace qv {

namespace {

// A GUID as the warning shows it: a runaway one (a marker without its brace) is cut short.
QString shownGuid(const QString& guid) {
    // Example: a 100-character GUID shows as its first 60 characters followed by "...", while the
    // warning's character count still reports 100, taken from the full GUID.
    constexpr int kShown = 60;
    return guid.size() <= kShown ? guid : guid.left(kShown) + QStringLiteral("...");
}

QString lineList(const QList<int>& lines) {
    QStringList numbers;
    for (int line : lines) numbers << QString::number(line);
    return (lines.size() == 1 ? QStringLiteral("line ") : QStringLiteral("lines ")) +
           numbers.join(QStringLiteral(", "));
}

}  // namespace

std::optional<GuidWarning> guidsBeyondLedger(const QList<PreparedStatement>& statements,
                                             std::optional<int> ledgerWidth) {
    // With no known width there is nothing to measure against here; unrecordableGuids then
    // measures against kLedgerGuidLength instead.
    if (!ledgerWidth) return std::nullopt;
    std::optional<GuidWarning> beyond;
    for (const PreparedStatement& st : statements) {
        // Statements not taken for execution, and GUIDs that fit the width, are skipped.
        if (!st.taken() || st.guid.size() <= *ledgerWidth) continue;
        if (!beyond) {
            beyond = GuidWarning{
                GuidWarning::Kind::BeyondLedger, st.guid, {st.textLine + 1}, *ledgerWidth, 0};
        } else if (st.guid.size() > beyond->guid.size()) {
            beyond->guid = st.guid;
            beyond->lines = {st.textLine + 1};
        }
        // Counts every overflowing GUID, the named one included: with width 36 and GUIDs of 40, 50
        // and 40 characters, the warning names the 50-character one and count ends at 3.
        ++beyond->count;
    }
    return beyond;
}

QList<GuidWarning> unrecordableGuids(const QList<PreparedStatement>& statements,
                                     std::optional<int> ledgerWidth) {
    QList<GuidWarning> warnings;
    if (const auto beyond = guidsBeyondLedger(statements, ledgerWidth)) warnings.append(*beyond);
    // firstLine remembers where a GUID was seen once; repeated takes over from the second
    // occurrence on.
    QHash<QString, qsizetype> repeated;  // GUID -> its entry in `warnings` once seen twice
    QHash<QString, int> firstLine;
    for (const PreparedStatement& st : statements) {
        // Empty GUIDs are checked neither for length nor for repetition.
        if (!st.taken() || st.guid.isEmpty()) continue;
        const int line = st.textLine + 1;
        // TooLong is checked only without a known width; with one, length was already covered by
        // the BeyondLedger warning.
        if (!ledgerWidth && st.guid.size() > kLedgerGuidLength)
            warnings.append({GuidWarning::Kind::TooLong, st.guid, {line}});
        if (const auto seen = repeated.constFind(st.guid); seen != repeated.cend()) {
            warnings[*seen].lines.append(line);
        } else if (const auto first = firstLine.constFind(st.guid); first != firstLine.cend()) {
            // The size is taken before the append, so it is the index the new warning will have.
            repeated.insert(st.guid, warnings.size());
            warnings.append({GuidWarning::Kind::Repeated, st.guid, {*first, line}});
        } else {
            firstLine.insert(st.guid, line);
        }
    }
    // Each warning is built with at least one line, so first() always has an element; ties keep
    // insertion order, putting BeyondLedger or TooLong before a Repeated warning on the same line.
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const GuidWarning& a, const GuidWarning& b) {
                         return a.lines.first() < b.lines.first();
                     });
    return warnings;
}

// Character counts come from the full GUID, not the shortened one shown; any kind other than
// BeyondLedger or TooLong is worded as Repeated.
QString guidWarningText(const GuidWarning& warning) {
    const QString where = lineList(warning.lines);
    const QString guid = shownGuid(warning.guid);
    if (warning.kind == GuidWarning::Kind::BeyondLedger)
        return QStringLiteral(
                   "%1: GUID %2 has %3 characters, more than the %4 that GUID_SQL of the "
                   "database's GER_SQL_EXECUTADO holds (%5 statements' GUIDs do not fit): they run "
                   "but are never recorded, so a later run reports their failures and 'run "
                   "--resume' refuses this database")
            .arg(where, guid)
            .arg(warning.guid.size())
            .arg(warning.width)
            .arg(warning.count);
    if (warning.kind == GuidWarning::Kind::TooLong)
        return QStringLiteral(
                   "%1: GUID %2 has %3 characters, more than the %4 the ledger holds: the "
                   "statement runs but is never recorded, so a later run reports its failure")
            .arg(where, guid)
            .arg(warning.guid.size())
            .arg(kLedgerGuidLength);
    return QStringLiteral(
               "%1: GUID %2 is on more than one statement: the ledger cannot tell them apart, "
               "and one statement's success hides another's failure")
        .arg(where, guid);
}

}  // namespace qv
