/*
 * Rewrites single DDL statements for DB2. Each shorten rule first checks that the statement holds
 * its keywords. It then takes the old name between CONSTRAINT (or INDEX) and the following keyword
 * and replaces its first occurrence after that keyword with shortenName's result, counting the
 * rename in the translation's result. The check rule also asks the catalog for a name still free
 * in the table. markTableForReorganisation records the table of an ALTER TABLE holding ADD, DROP
 * or MODIFY and no CONSTRAINT, and modifyAsAlterColumnDb2 rewrites MODIFY into ALTER COLUMN
 * syntax.
 */
#include "dialect/Db2Rules.h"

#include "core/Text.h"

namespace qv::dialect {

namespace {

constexpr qsizetype kMaxName = 18;
// freeCheckName tries suffixes 1 to 999; after the name with 999 is built the loop stops, and that
// name is returned without a further catalog check.
constexpr int kLastSuffix = 1000;

bool addsOrDrops(const QString& text) {
    return contains(text, QStringLiteral("ADD")) || contains(text, QStringLiteral("DROP"));
}

const QString kConstraint = QStringLiteral("CONSTRAINT");
const QString kIndex = QStringLiteral("INDEX");

QString afterConstraint(const QString& text) {
    return textAfter(text, kConstraint);
}

// The name before `keyword` (which begins with a blank), trimmed.
QString nameBefore(const QString& rest, const QString& keyword) {
    // For rest " CK_LONG CHECK (...)" this takes the text up to the blank before CHECK and trims
    // it to "CK_LONG".
    return trim(extract(rest, 1, pos(rest, keyword)));
}

QString replaceShortened(Translation& t, const QString& text, const QString& keyword,
                         const QString& oldName) {
    // One rename is counted per matching statement, whether or not the name got shorter.
    ++t.result.db2Renames;
    return replaceFirstAfter(text, keyword, oldName, shortenName(oldName), ReplaceCase::Exact);
}

// Appends a counter to the first 15 characters until the catalog knows no such check name.
QString freeCheckName(Translation& t, const QString& table, QString name) {
    int counter = 1;
    while (t.catalog.checkNameTaken(catalogName(t, trim(table)), catalogName(t, name))) {
        // Each try starts again from the first 15 characters, so suffixes replace one another
        // instead of piling up: base+"1", then base+"2".
        name = extract(name, 1, 15) + QString::number(counter);
        if (++counter == kLastSuffix) break;
    }
    return name;
}

}  // namespace

QString convertDateToTimestamp(const QString& text) {
    return replaceAllAnyCase(text, QStringLiteral(" DATE"), QStringLiteral(" TIMESTAMP"));
}

QString shortenName(const QString& name) {
    // Example: ORDER_LINE_PRODUCT_FK (21 characters) loses its underscores to ORDERLINEPRODUCTFK,
    // exactly 18, and is kept; only a name still longer loses its leftmost characters so that the
    // last 18 remain.
    if (name.size() <= kMaxName) return name;
    const QString bare = replaceAll(name, QStringLiteral("_"), QString());
    return bare.size() > kMaxName ? bare.right(kMaxName) : bare;
}

QString shortenCheckConstraintName(Translation& t, const QString& text) {
    if (!containsAll(text, {u" CHECK", u"ALTER", u"CONSTRAINT", u"ADD"})) return text;
    const QString oldName = nameBefore(afterConstraint(text), QStringLiteral(" CHECK"));
    const QString afterAlter = replaceFirst(text, QStringLiteral("ALTER TABLE "), QString());
    // The table is the word after "ALTER TABLE ", up to the next blank.
    const QString table = extract(afterAlter, 1, pos(afterAlter, QStringLiteral(" ")) - 1);
    if (oldName.isEmpty()) return text;

    QString name = shortenName(oldName);
    // Dropping leading characters can leave a digit in front, which is replaced by A: "1STCHECK"
    // becomes "ASTCHECK".
    if (!name.isEmpty() && name.at(0) >= u'0' && name.at(0) <= u'9') name[0] = u'A';
    name = freeCheckName(t, table, name);
    const QString out = replaceFirstAfter(text, kConstraint, oldName, name, ReplaceCase::Exact);
    ++t.result.db2Renames;
    return out;
}

QString shortenForeignKeyName(Translation& t, const QString& text) {
    const bool addsForeignKey = containsAll(text, {u"FOREIGN", u"KEY", u"ADD"});
    if (!(addsForeignKey || contains(text, QStringLiteral("DROP"))) ||
        !containsAll(text, {u"ALTER", u"CONSTRAINT"}))
        return text;
    const QString rest = afterConstraint(text);
    // Without FOREIGN the statement is a DROP CONSTRAINT, and the whole rest after CONSTRAINT,
    // with ';' removed, is the name: "ALTER TABLE T DROP CONSTRAINT FK_X;" gives FK_X.
    const QString oldName = contains(text, QStringLiteral("FOREIGN"))
                                ? nameBefore(rest, QStringLiteral(" FOREIGN"))
                                : trim(replaceAll(rest, QStringLiteral(";"), QString()));
    return replaceShortened(t, text, kConstraint, oldName);
}

QString shortenPrimaryKeyName(Translation& t, const QString& text) {
    if (!containsAll(text, {u"PRIMARY", u"KEY", u"CONSTRAINT"}) || !addsOrDrops(text)) return text;
    return replaceShortened(t, text, kConstraint,
                            nameBefore(afterConstraint(text), QStringLiteral(" PRIMARY")));
}

QString shortenUniqueName(Translation& t, const QString& text) {
    if (!containsAll(text, {u"UNIQUE", u"TABLE", u"CONSTRAINT"}) || !addsOrDrops(text)) return text;
    return replaceShortened(t, text, kConstraint,
                            nameBefore(afterConstraint(text), QStringLiteral(" UNIQUE")));
}

QString shortenIndexName(Translation& t, const QString& text) {
    if (!containsAll(text, {u"CREATE", u" INDEX ", u" ON "})) return text;
    // The name lies between INDEX and the blank before ON: "CREATE INDEX IX_A ON T (C)" gives
    // IX_A.
    const QString oldName = nameBefore(textAfter(text, kIndex), QStringLiteral(" ON "));
    return replaceShortened(t, text, kIndex, oldName);
}

void markTableForReorganisation(Translation& t, const QString& text) {
    if (!containsAll(text, {u"ALTER", u"TABLE"}) || contains(text, QStringLiteral("CONSTRAINT")))
        return;
    if (!addsOrDrops(text) && !contains(text, QStringLiteral("MODIFY"))) return;
    const QString rest = replaceFirst(text, QStringLiteral("ALTER TABLE "), QString());
    // "ALTER TABLE ORDERS ADD X INTEGER" records ORDERS; a later matching statement overwrites the
    // earlier mark.
    t.result.tableToReorganise = trim(extract(rest, 1, pos(rest, QStringLiteral(" "))));
}

QString modifyAsAlterColumnDb2(const QString& text) {
    if (!contains(text, QStringLiteral("MODIFY"))) return text;
    QString out =
        replaceFirstAnyCase(text, QStringLiteral("MODIFY"), QStringLiteral("ALTER COLUMN"));
    // Every type word gets the prefix, so "MODIFY C VARCHAR(40)" becomes "ALTER COLUMN C SET DATA
    // TYPE VARCHAR(40)".
    for (const char* type :
         {"VARCHAR", "NUMERIC", "DATE", "TIMESTAMP", "INTEGER", "SMALLINT", "DOUBLE"}) {
        const QString word = QString::fromLatin1(type);
        out = replaceAllAnyCase(out, word, QStringLiteral("SET DATA TYPE ") + word);
    }
    // NOT NULL is tested first because it also contains NULL; only the first occurrence is
    // rewritten, and only one of the two forms.
    if (contains(out, QStringLiteral("NOT NULL")))
        return replaceFirst(out, QStringLiteral("NOT NULL"), QStringLiteral("SET NOT NULL"));
    if (contains(out, QStringLiteral("NULL")))
        return replaceFirst(out, QStringLiteral("NULL"), QStringLiteral("DROP NOT NULL"));
    return out;
}

}  // namespace qv::dialect
