/*
 * Rewrites DDL statements for Firebird. The plain rules swap words: DROP COLUMN becomes DROP and
 * CLOB becomes BLOB SUB_TYPE TEXT. admitNullInCheck asks the catalog whether the checked column
 * admits NULL and, if so, widens the check to let NULL pass. modifyAsAlterType turns MODIFY into
 * ALTER with TYPE before each type word, records table and column in the translation, and moves a
 * NULL or NOT NULL clause out of the statement into the result's nullability change.
 */
#include "dialect/FirebirdRules.h"

#include "core/Text.h"

namespace qv::dialect {

namespace {

const QString kBlank = QStringLiteral(" ");

QString prefixTypeWords(const QString& text) {
    static const QStringList types = {
        QStringLiteral("VARCHAR"),  QStringLiteral("NUMERIC"),
        QStringLiteral("DATE"),     QStringLiteral("INTEGER"),
        QStringLiteral("SMALLINT"), QStringLiteral("BLOB SUB_TYPE TEXT")};
    QString out = text;
    for (const QString& type : types)
        out = replaceAllAnyCase(out, type, QStringLiteral("TYPE ") + type);
    return out;
}

bool namesAType(const QString& text) {
    return containsAny(text, {u"VARCHAR", u"NUMERIC", u"DATE", u"INTEGER", u"SMALLINT"});
}

// Sets table and column from "ALTER TABLE <table> ALTER <column> ..." or "ALTER (<column> ...".
void readModifiedColumn(Translation& t, const QString& text) {
    QString rest = replaceFirst(text, QStringLiteral("ALTER TABLE "), QString());
    // The table is the word after ALTER TABLE; the column is the word after the following ALTER,
    // with one "(" and one ")" removed.
    t.table = extract(rest, 1, pos(rest, kBlank));
    rest = trim(
        replaceFirst(replaceFirst(rest, t.table, QString()), QStringLiteral("ALTER "), QString()));
    t.column = extract(rest, 1, pos(rest, kBlank));
    t.column = replaceFirst(replaceFirst(t.column, QStringLiteral("("), QString()),
                            QStringLiteral(")"), QString());
}

// A nullability change becomes the runner's null-flag update and leaves the statement.
QString takeNullability(Translation& t, const QString& text) {
    const bool notNull = contains(text, QStringLiteral("NOT NULL"));
    // NOT NULL is tested first since it contains NULL: NOT NULL records a change with false as its
    // last value, a bare NULL one with true, and the matched clause is cut from the text.
    if (!notNull && !contains(text, QStringLiteral("NULL"))) return text;
    t.result.nullabilityChange = NullabilityChange{t.table, t.column, !notNull};
    return replaceFirst(text, notNull ? QStringLiteral("NOT NULL") : QStringLiteral("NULL"),
                        QString());
}

}  // namespace

QString convertColumnDropAndClob(const QString& text) {
    const QString out =
        replaceAllAnyCase(text, QStringLiteral("DROP COLUMN"), QStringLiteral("DROP"));
    return replaceAllAnyCase(out, QStringLiteral(" CLOB"), QStringLiteral(" BLOB SUB_TYPE TEXT"));
}

QString deleteLeftoverColumnWord(const QString& text) {
    if (!contains(text, QStringLiteral("DROP")) || !contains(text, QStringLiteral("COLUMN")))
        return text;
    // Every COLUMN, in any case, is removed from a statement that holds both DROP and COLUMN.
    return replaceAllAnyCase(text, QStringLiteral("COLUMN"), QString());
}

QString admitNullInCheck(Translation& t, const QString& text) {
    if (!containsAll(text, {u"ALTER", u"TABLE", u"ADD", u"CHECK", u"CONSTRAINT"})) return text;

    const QString doubleClose = QStringLiteral("))");
    const QString rest = replaceFirst(text, QStringLiteral("ALTER TABLE "), QString());
    t.table = extract(rest, 1, pos(rest, kBlank));
    const QString inner = extract(rest, pos(rest, QStringLiteral("(")) + 1, pos(rest, doubleClose));
    const QString tail = extract(inner, pos(inner, kBlank), pos(inner, doubleClose));
    t.column = extract(inner, 1, pos(inner, kBlank));
    // The candidate keeps the text up to the first "(" and rebuilds the condition as the column IS
    // NULL OR the column followed by the rest of the original comparison.
    const QString candidate = extract(text, 1, pos(text, QStringLiteral("("))) + t.column +
                              QStringLiteral(" IS NULL OR ") + t.column + tail;

    const std::optional<bool> allowsNull =
        t.catalog.columnAllowsNull(catalogName(t, trim(t.table)), catalogName(t, trim(t.column)));
    // Only a column that the catalog knows to admit NULL gets the NULL branch.
    return allowsNull.value_or(false) ? candidate : text;
}

QString modifyAsAlterType(Translation& t, const QString& text) {
    if (!contains(text, QStringLiteral("MODIFY"))) return text;
    QString out = replaceFirstAnyCase(text, QStringLiteral("MODIFY"), QStringLiteral("ALTER"));
    out = prefixTypeWords(out);
    readModifiedColumn(t, out);
    out = takeNullability(t, out);
    // When the nullability clause was the whole change, no type word is left and execution is
    // skipped: "MODIFY C NOT NULL" leaves only "ALTER C". With a type word, the statement still
    // runs for the type.
    if (t.result.nullabilityChange) t.result.skipExecution = !namesAType(out);
    return out;
}

}  // namespace qv::dialect
