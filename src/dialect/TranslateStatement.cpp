/*
 * Translates one statement for the target system. translateStatement masks quoted literals with a
 * LiteralShield, translates the masked text, then puts the literals back into every text field of
 * the result. translateMasked chooses the path. A dropped check constraint goes to its own handler
 * for every kind, and a dropped default does so only on SQL Server. Firebird, DB2 and SQL Server
 * go through one ordered rule chain, and every other kind gets the Oracle rules. All rules share
 * one Translation, reading the target and catalog from it and writing flags such as
 * failuresSilenced or the table to reorganise into its result.
 */
#include "dialect/TranslateStatement.h"

#include "core/Text.h"
#include "dialect/Db2Rules.h"
#include "dialect/FirebirdRules.h"
#include "dialect/LiteralShield.h"
#include "dialect/NumericNarrowing.h"
#include "dialect/PseudoCommands.h"
#include "dialect/SqlServerRules.h"
#include "dialect/Translation.h"

namespace qv::dialect {

namespace {

// Only statements that pass the SEQUENCE test are touched. Each NOCYCLE and NOORDER, in any letter
// case, becomes a blank so that the words around it stay apart. On SQL Server, any statement that
// passes the test has its failures silenced, even when neither option was present.
QString removeSequenceOptions(Translation& t, const QString& text) {
    if (!contains(text, QStringLiteral("SEQUENCE"))) return text;
    QString out = replaceAllAnyCase(text, QStringLiteral("NOCYCLE"), QStringLiteral(" "));
    out = replaceAllAnyCase(out, QStringLiteral("NOORDER"), QStringLiteral(" "));
    if (t.kind() == DatabaseKind::SqlServer) t.result.failuresSilenced = true;
    return out;
}

QString replaceOracleTypeWords(const QString& text) {
    QString out = replaceAllAnyCase(text, QStringLiteral("VARCHAR2"), QStringLiteral("VARCHAR"));
    // The leading blank keeps a name such as XNUMBER unchanged, while "QTD NUMBER(5)" becomes "QTD
    // NUMERIC(5)".
    out = replaceAllAnyCase(out, QStringLiteral(" NUMBER"), QStringLiteral(" NUMERIC"));
    // Names that begin with NUMBER_ get their word back.
    return replaceAllAnyCase(out, QStringLiteral(" NUMERIC_"), QStringLiteral(" NUMBER_"));
}

// The clause is appended only to an Oracle CREATE INDEX, and only when the target reports the
// index space; in every other case the text comes back unchanged.
QString placeOracleIndexInTablespace(Translation& t, const QString& text) {
    if (!contains(text, QStringLiteral("CREATE INDEX")) || t.kind() != DatabaseKind::Oracle ||
        !t.target.indexSpace)
        return text;
    return text + QStringLiteral(" TABLESPACE BROVIKINDICES");
}

QString applyOracleRules(Translation& t, const QString& text) {
    // The tablespace clause goes on first; the TIMESTAMP and " RAW" replacements then run over the
    // whole text.
    QString w = placeOracleIndexInTablespace(t, text);
    w = replaceAllAnyCase(w, QStringLiteral("TIMESTAMP"), QStringLiteral("DATE"));
    return replaceAllAnyCase(w, QStringLiteral(" RAW"), QStringLiteral(" NUMBER"));
}

QString applyDb2NameRules(Translation& t, const QString& text) {
    // The five shortenings run in a fixed order, each on the previous one's output.
    QString w = shortenCheckConstraintName(t, text);
    w = shortenForeignKeyName(t, w);
    w = shortenPrimaryKeyName(t, w);
    w = shortenUniqueName(t, w);
    return shortenIndexName(t, w);
}

QString applyModify(Translation& t, const QString& text) {
    // This is reached only from the rule chain, so the default branch serves SQL Server.
    switch (t.kind()) {
        case DatabaseKind::Firebird:
            return modifyAsAlterType(t, text);
        case DatabaseKind::Db2:
            return modifyAsAlterColumnDb2(text);
        default:
            return modifyAsAlterColumnSqlServer(t, text);
    }
}

// Firebird, DB2 and SQL Server: each rule sees the text as the ones before it left it.
QString applyRuleChain(Translation& t, const QString& text) {
    const DatabaseKind kind = t.kind();
    const bool firebird = kind == DatabaseKind::Firebird;
    const bool db2 = kind == DatabaseKind::Db2;
    const bool sqlServer = kind == DatabaseKind::SqlServer;
    // Sequence options and Oracle type words go first for all three kinds, so the kind-specific
    // rules after them see VARCHAR and NUMERIC rather than the Oracle words.
    QString w = removeSequenceOptions(t, text);
    w = replaceOracleTypeWords(w);
    if (firebird) w = convertColumnDropAndClob(w);
    if (db2) w = convertDateToTimestamp(w);
    if (sqlServer) {
        w = convertDateAndLargeObjectTypes(w);
        w = convertRawToIdentity(w);
        w = convertFirstToDateCall(t, w);
    }
    if (firebird) {
        w = deleteLeftoverColumnWord(w);
        w = admitNullInCheck(t, w);
    }
    // Narrowing comes after the type conversions, so it works on the NUMERIC written by
    // replaceOracleTypeWords.
    if (db2) w = narrowNumericForDb2(w);
    if (firebird) w = narrowNumericForFirebird(w);
    if (db2) {
        w = applyDb2NameRules(t, w);
        // This returns nothing; it writes the table to reorganise into t.result.
        markTableForReorganisation(t, w);
    }
    if (sqlServer) w = placeIndexInFilegroup(t, w);
    return applyModify(t, w);
}

QString translateMasked(Translation& t, const QString& masked) {
    const DatabaseKind kind = t.kind();
    // The CHECK_CONSTRAINT test comes before the kind is looked at. CHECK_DEFAULT on any system
    // other than SQL Server falls through to the normal rules.
    if (contains(masked, QStringLiteral("CHECK_CONSTRAINT")))
        return dropCheckConstraintByColumn(t, masked);
    if (contains(masked, QStringLiteral("CHECK_DEFAULT")) && kind == DatabaseKind::SqlServer)
        return dropDefaultByColumn(t, masked);
    if (kind == DatabaseKind::Firebird || kind == DatabaseKind::Db2 ||
        kind == DatabaseKind::SqlServer)
        return applyRuleChain(t, masked);
    return applyOracleRules(t, masked);  // Oracle, and any kind outside the four
}

// The caller sees its own literals in every text output, never a token.
void restoreLiterals(const LiteralShield& literals, TranslationResult& result) {
    // Rules copy names out of the masked text, so the table and column fields can hold tokens too
    // and need the same restoring.
    result.text = literals.restore(result.text);
    result.tableToReorganise = literals.restore(result.tableToReorganise);
    if (auto& change = result.nullabilityChange) {
        change->table = literals.restore(change->table);
        change->column = literals.restore(change->column);
    }
}

}  // namespace

TranslationResult translateStatement(const QString& statement, const TranslationTarget& target,
                                     Catalog& catalog) {
    LiteralShield literals;
    // Masking before any rule runs means keywords inside quoted strings are never rewritten; the
    // Translation's column and table start empty.
    const QString masked = literals.mask(statement);
    TranslationResult result;
    Translation t{target, catalog, literals, result, {}, {}};
    result.text = translateMasked(t, masked);
    restoreLiterals(literals, result);
    return result;
}

}  // namespace qv::dialect
