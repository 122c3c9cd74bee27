/*
 * Translates one script statement for the connected database kind. Literals are masked first so no
 * rule rewrites quoted data; a guard puts them back into every output on return. Pseudo-commands
 * go to their catalog-based handlers, InterBase, DB2 and SQL Server through one chain of rules
 * ending in MODIFY handling, and any other kind through the Oracle rules.
 */
#include "dialect/TraduzComando.h"

#include <initializer_list>

#include "core/Text.h"
#include "dialect/Db2Rules.h"
#include "dialect/FirebirdRules.h"
#include "dialect/LiteralShield.h"
#include "dialect/NumericNarrowing.h"
#include "dialect/PseudoCommands.h"
#include "dialect/SqlServerRules.h"
#include "dialect/Translation.h"

namespace qv {

namespace dialect {

namespace {

// Puts the literals back into every text output that the call assigned, also when a rule
// raised: the caller then sees its own text, never a token.
class LiteralsRestoredOnExit {
  public:
    // Each output's value is recorded now, so the destructor restores only outputs that a rule
    // changed.
    LiteralsRestoredOnExit(const LiteralShield& literals, std::initializer_list<QString*> outputs)
        : literals_(literals) {
        for (QString* o : outputs) entries_.append({o, *o});
    }
    ~LiteralsRestoredOnExit() {
        // With no literal masked, no output can hold a token.
        if (literals_.empty()) return;
        for (auto& [output, before] : entries_)
            if (*output != before) *output = literals_.restore(*output);
    }
    LiteralsRestoredOnExit(const LiteralsRestoredOnExit&) = delete;
    LiteralsRestoredOnExit& operator=(const LiteralsRestoredOnExit&) = delete;

  private:
    const LiteralShield& literals_;
    QList<std::pair<QString*, QString>> entries_;
};

QString removeSequenceOptions(Translation& t, const QString& text) {
    if (!contains(text, QStringLiteral("SEQUENCE"))) return text;
    // NOCYCLE and NOORDER become a blank only in a statement that mentions SEQUENCE.
    QString out = replaceAllAnyCase(text, QStringLiteral("NOCYCLE"), QStringLiteral(" "));
    out = replaceAllAnyCase(out, QStringLiteral("NOORDER"), QStringLiteral(" "));
    if (t.kind() == bdSQLServer) t.frm.MostraErro = false;
    return out;
}

QString replaceOracleTypeWords(const QString& text) {
    QString out = replaceAllAnyCase(text, QStringLiteral("VARCHAR2"), QStringLiteral("VARCHAR"));
    out = replaceAllAnyCase(out, QStringLiteral(" NUMBER"), QStringLiteral(" NUMERIC"));
    // Names that begin with NUMBER_ get their word back.
    return replaceAllAnyCase(out, QStringLiteral(" NUMERIC_"), QStringLiteral(" NUMBER_"));
}

QString placeOracleIndexInTablespace(Translation& t, const QString& text) {
    if (!contains(text, QStringLiteral("CREATE INDEX")) || t.kind() != bdOracle ||
        !t.frm.bPvBrovikIndices)
        return text;
    return text + QStringLiteral(" TABLESPACE BROVIKINDICES");
}

QString applyOracleRules(Translation& t, const QString& text) {
    QString w = placeOracleIndexInTablespace(t, text);
    w = replaceAllAnyCase(w, QStringLiteral("TIMESTAMP"), QStringLiteral("DATE"));
    return replaceAllAnyCase(w, QStringLiteral(" RAW"), QStringLiteral(" NUMBER"));
}

QString applyDb2NameRules(Translation& t, const QString& text) {
    QString w = shortenCheckConstraintName(t, text);
    w = shortenForeignKeyName(t, w);
    w = shortenPrimaryKeyName(t, w);
    w = shortenUniqueName(t, w);
    return shortenIndexName(t, w);
}

QString applyModify(Translation& t, const QString& text) {
    switch (t.kind()) {
        case bdInterbase:
            return modifyAsAlterType(t, text);
        case bdDB2:
            return modifyAsAlterColumnDb2(text);
        default:
            return modifyAsAlterColumnSqlServer(t, text);
    }
}

// Kinds 0, 2 and 3: each rule sees the text as the ones before it left it.
QString applyRuleChain(Translation& t, const QString& text) {
    // Oracle type words are replaced before the narrowing rules, so a NUMBER column is already
    // NUMERIC when they look for it.
    const int kind = t.kind();
    QString w = removeSequenceOptions(t, text);
    w = replaceOracleTypeWords(w);
    if (kind == bdInterbase) w = convertColumnDropAndClob(w);
    if (kind == bdDB2) w = convertDateToTimestamp(w);
    if (kind == bdSQLServer) {
        w = convertDateAndLargeObjectTypes(w);
        w = convertRawToIdentity(w);
        w = convertFirstToDateCall(t, w);
    }
    if (kind == bdInterbase) {
        w = deleteLeftoverColumnWord(w);
        w = admitNullInCheck(t, w);
    }
    if (kind == bdDB2) w = narrowNumericForDb2(w);
    if (kind == bdInterbase) w = narrowNumericForFirebird(w);
    if (kind == bdDB2) {
        w = applyDb2NameRules(t, w);
        // The table is marked after the names are shortened, so it sees the text as the DB2 rules
        // left it.
        markTableForReorganisation(t, w);
    }
    if (kind == bdSQLServer) w = placeIndexInFilegroup(t, w);
    // MODIFY is rewritten last, after every other rule has shaped the text.
    return applyModify(t, w);
}

}  // namespace

}  // namespace dialect

void TraduzComando(qv::Principal& frm, const QString& Comando, QString& Coluna, QString& Tabela,
                   bool& AlteraNulo, bool& PermiteNulo, bool& NaoExecuta, QString& TabelaReorg,
                   QString& ComandoTraduzido) {
    using namespace dialect;
    // Flags and the reorganisation table are reset so a previous call's values never carry over.
    TabelaReorg.clear();
    AlteraNulo = false;
    PermiteNulo = false;
    NaoExecuta = false;

    LiteralShield literals;
    // The statement is masked before any test or rule sees it.
    const QString masked = literals.mask(Comando);
    // Declared after literals, so the guard is destroyed first and restores outputs while the
    // shield still exists, also when a rule throws.
    LiteralsRestoredOnExit restore(literals, {&Coluna, &Tabela, &TabelaReorg, &ComandoTraduzido});
    Translation t{frm, literals, Coluna, Tabela, AlteraNulo, PermiteNulo, NaoExecuta, TabelaReorg};

    const int kind = frm.BancoDados;
    // The test runs on the masked text, so a literal holding CHECK_CONSTRAINT does not select the
    // pseudo-command.
    if (contains(masked, QStringLiteral("CHECK_CONSTRAINT"))) {
        dropCheckConstraintByColumn(t, masked, ComandoTraduzido);
    } else if (contains(masked, QStringLiteral("CHECK_DEFAULT")) && kind == bdSQLServer) {
        dropDefaultByColumn(t, masked, ComandoTraduzido);
    } else if (kind == bdInterbase || kind == bdDB2 || kind == bdSQLServer) {
        ComandoTraduzido = applyRuleChain(t, masked);
    } else {
        // Every other kind gets the Oracle rules.
        ComandoTraduzido = applyOracleRules(t, masked);
    }
}

}  // namespace qv
