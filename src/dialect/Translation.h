#pragma once
// What the rule families share during one call of TraduzComando: the window state, the
// outputs, and the shield that keeps quoted literals away from the rules.

#include <QString>
#include <QStringView>
#include <initializer_list>

#include "app/state/Principal.h"
#include "core/Text.h"
#include "dialect/LiteralShield.h"

namespace qv::dialect {

struct Translation {
    Principal& frm;
    LiteralShield& literals;
    QString& Coluna;
    QString& Tabela;
    bool& AlteraNulo;
    bool& PermiteNulo;
    bool& NaoExecuta;
    QString& TabelaReorg;

    int kind() const { return frm.BancoDados; }
};

// Runs a catalog look-up on SQL2 (closed, command text set, opened) and leaves it open on its
// rows; true when it returned at least one row. Literals masked in the query are put back.
bool openLookUp(Translation& t, const QString& query);

// The text from the first occurrence of `marker` to the end, with that occurrence deleted;
// the whole text when the marker is absent.
QString textAfter(const QString& text, const QString& marker);

// Replaces the first occurrence of `pattern` after the first `keyword` (from the start when the
// keyword is absent), so that a name is changed where it stands and not inside an earlier
// name that holds it.
QString replaceFirstAfter(const QString& text, const QString& keyword, const QString& pattern,
                          const QString& with, ReplaceCase letterCase);

// Case-sensitive tests for several keywords at once.
bool containsAll(const QString& text, std::initializer_list<QStringView> words);
bool containsAny(const QString& text, std::initializer_list<QStringView> words);

}  // namespace qv::dialect
