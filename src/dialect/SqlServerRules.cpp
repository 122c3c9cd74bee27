#include "dialect/SqlServerRules.h"

#include <utility>

#include "core/Text.h"

namespace qv::dialect {

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kAlterColumn = QStringLiteral("ALTER COLUMN");

QString applyMonthTable(const QString& literal) {
    static const QList<std::pair<QString, QString>> months = {
        {"-JAN-", "-01-"}, {"-FEB-", "-02-"}, {"-MAR-", "-03-"}, {"-APR-", "-04-"},
        {"-MAY-", "-05-"}, {"-JUN-", "-06-"}, {"-JUL-", "-07-"}, {"-AUG-", "-08-"},
        {"-SEP-", "-09-"}, {"-OCT-", "-10-"}, {"-NOV-", "-11-"}, {"-DEC-", "-12-"}};
    QString out = literal;
    for (const auto& [name, number] : months) out = replaceAllAnyCase(out, name, number);
    return out;
}

// The words among DATE, TIME(STAMP), BLOB and CLOB, by their first four letters, that follow a
// blank somewhere in the text, in any case.
QStringList typeWordsAfterBlanks(const QString& text) {
    static const QStringList words = {"DATE", "TIMESTAMP", "BLOB", "CLOB"};
    QStringList found;
    const char16_t* units = QStringView(text).utf16();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (units[i] != u' ') continue;
        const char16_t next = units[i + 1] | 0x20;
        if (units[i + 1] < 0x80 && next != u'd' && next != u't' && next != u'b' && next != u'c')
            continue;
        for (const QString& word : words) {
            const QStringView at = QStringView(text).mid(i + 1, word.size());
            if (at.compare(word, Qt::CaseInsensitive) == 0 && !found.contains(word.left(4)))
                found.append(word.left(4));
        }
    }
    return found;
}

// Sets table and column, trimmed, from "ALTER TABLE <table> ALTER COLUMN <column> ...".
void readAlteredColumn(Translation& t, const QString& text) {
    const QString rest = replaceFirstAnyCase(text, QStringLiteral("ALTER TABLE "), QString());
    t.table = trim(extract(rest, 1, pos(rest, kBlank)));
    const QString afterTable = trim(replaceFirstAnyCase(
        replaceFirstAnyCase(rest, t.table, QString()), QStringLiteral("ALTER COLUMN "), QString()));
    t.column = trim(extract(afterTable, 1, pos(afterTable, kBlank)));
}

// The column with its current type.
QString columnWithType(const QString& column, const ColumnType& type) {
    const QString upper = upperAscii(type.name);
    const QString head = kBlank + column;
    if (upper == QStringLiteral("VARCHAR") || upper == QStringLiteral("CHAR"))
        return head + kBlank + upper + QStringLiteral("(") + type.length + QStringLiteral(") ");
    if (upper == QStringLiteral("NUMERIC"))
        return head + QStringLiteral(" NUMERIC(") + type.precision + QStringLiteral(",") +
               type.scale + QStringLiteral(") ");
    return head + kBlank + type.name + kBlank;
}

// A change of type only: a NOT NULL column stays NOT NULL.
QString restateNotNull(Translation& t, const QString& text) {
    const std::optional<bool> allowsNull =
        t.catalog.columnAllowsNull(catalogName(t, t.table), catalogName(t, t.column));
    if (allowsNull.value_or(true)) return text;  // nullable, or no such column
    return replaceFirstAnyCase(text, QStringLiteral(";"), QStringLiteral(" not null;"));
}

// A change of nullability: ALTER COLUMN needs the column's type as well.
QString restateCurrentType(Translation& t, const QString& text) {
    const std::optional<ColumnType> type =
        t.catalog.columnType(catalogName(t, t.table), catalogName(t, t.column));
    if (!type) return text;
    return replaceFirstAfter(text, kAlterColumn, kBlank + t.column + kBlank,
                             columnWithType(t.column, *type), ReplaceCase::Any);
}

}  // namespace

QString convertDateAndLargeObjectTypes(const QString& text) {
    static const QList<std::pair<QString, QString>> types = {
        {" DATE ", " DATETIME "},  {" DATE)", " DATETIME)"},    {" DATE;", " DATETIME;"},
        {" DATE,", " DATETIME,"},  {" TIMESTAMP", " DATETIME"}, {" BLOB", " VARBINARY(MAX)"},
        {" CLOB", " VARCHAR(MAX)"}};
    // One pass finds which type words follow a blank at all; most statements have none, and
    // no replacement makes or breaks another's match.
    const QStringList present = typeWordsAfterBlanks(text);
    if (present.isEmpty()) return text;
    QString out = text;
    for (const auto& [from, to] : types)
        if (present.contains(from.mid(1, 4))) out = replaceAllAnyCase(out, from, to);
    return out;
}

QString convertRawToIdentity(const QString& text) {
    if (indexOfAnyCase(text, u" RAW") < 0) return text;
    QString out = text;
    const int raw = pos(out, QStringLiteral(" RAW"));
    if (raw > 0) {
        const qsizetype close = out.indexOf(u')', raw - 1);
        if (close >= 0) {
            const QString column = out.mid(raw - 1, close - raw + 2);
            out = replaceAllAnyCase(out, column, column + QStringLiteral(" IDENTITY(1,1) "));
        }
    }
    return replaceAllAnyCase(out, QStringLiteral(" RAW"), QStringLiteral(" NUMERIC"));
}

QString convertFirstToDateCall(Translation& t, const QString& text) {
    const int at = pos(text, QStringLiteral("TO_DATE"));
    if (at == 0) return text;
    const qsizetype close = text.indexOf(u')', at - 1);
    if (close < 0) return text;
    const QString call = text.mid(at - 1, close - at + 2);
    const int open = pos(call, QStringLiteral("("));
    const int comma = pos(call, QStringLiteral(","));
    // A call without a format argument is left for the server to reject, not cut away.
    if (comma <= open) return text;
    // The literal is shielded; the call rewrites it by design, and the result is shielded again.
    const QString literal = t.literals.restore(extract(call, open + 1, comma - open - 1));
    return replaceAllAnyCase(text, call, t.literals.tokenFor(applyMonthTable(literal)));
}

QString placeIndexInFilegroup(Translation& t, const QString& text) {
    if (!contains(text, QStringLiteral("CREATE INDEX")) || !t.target.indexSpace) return text;
    return replaceFirstAnyCase(text, QStringLiteral(";"), QStringLiteral(" ON BrovikIndices;"));
}

QString modifyAsAlterColumnSqlServer(Translation& t, const QString& text) {
    if (!contains(text, QStringLiteral("MODIFY"))) return text;
    const QString out = replaceFirstAnyCase(text, QStringLiteral("MODIFY"), kAlterColumn);
    readAlteredColumn(t, out);
    if (!contains(out, kAlterColumn)) return out;
    if (!contains(out, QStringLiteral("NULL"))) return restateNotNull(t, out);
    return restateCurrentType(t, out);
}

}  // namespace qv::dialect
