#pragma once
// What the rule families share during one translation: the target, the catalog, the result
// being built, the column and table a rule read from the statement, and the shield that keeps
// quoted literals away from the rules.

#include <QString>
#include <QStringView>
#include <initializer_list>

#include "core/Text.h"
#include "dialect/LiteralShield.h"
#include "dialect/TranslateStatement.h"

namespace qv::dialect {

struct Translation {
    const TranslationTarget& target;
    Catalog& catalog;
    LiteralShield& literals;
    TranslationResult& result;
    QString column;  // as the statement writes it; literals still masked
    QString table;

    DatabaseKind kind() const { return target.kind; }
};

// A name read from the statement as the catalog is asked for it: with its literals put back.
QString catalogName(const Translation& t, const QString& name);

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
