/*
 * Helpers shared by the rule families: names restored for catalog lookups, text cut after a
 * marker, a replacement placed after a keyword, and case-sensitive tests for several words.
 */
#include "dialect/Translation.h"

#include "core/Text.h"

namespace qv::dialect {

QString catalogName(const Translation& t, const QString& name) {
    return t.literals.restore(name);
}

QString textAfter(const QString& text, const QString& marker) {
    return replaceFirst(extract(text, pos(text, marker), text.size()), marker, QString());
}

QString replaceFirstAfter(const QString& text, const QString& keyword, const QString& pattern,
                          const QString& with, ReplaceCase letterCase) {
    const int at = pos(text, keyword);
    // pos counts from 1 and gives 0 when the keyword is absent. For example, "ALTER" found at 1
    // gives from = 0 + 5 = 5, the index just past it.
    const qsizetype from = at > 0 ? at - 1 + keyword.size() : 0;
    return text.left(from) +
           replace(text.mid(from), pattern, with, ReplaceCount::First, letterCase);
}

bool containsAll(const QString& text, std::initializer_list<QStringView> words) {
    // This stops at the first missing word; an empty list gives true here and false in
    // containsAny.
    for (QStringView w : words)
        if (indexOfExact(text, w) < 0) return false;
    return true;
}

bool containsAny(const QString& text, std::initializer_list<QStringView> words) {
    for (QStringView w : words)
        if (indexOfExact(text, w) >= 0) return true;
    return false;
}

}  // namespace qv::dialect
