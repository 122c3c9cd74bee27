/*
 * Handles the two drop-by-column pseudo-commands: each reads column and table from the statement
 * into t, asks t.catalog for the constraint's name, and either returns the ALTER TABLE that drops
 * it or marks the statement to be skipped.
 */
#include "dialect/PseudoCommands.h"

#include "core/Text.h"

namespace qv::dialect {

namespace {

// Column (ending with its blank) and table named after the pseudo-command's keyword.
void parseColumnAndTable(Translation& t, const QString& statement, const QString& keyword) {
    // For "DROP CHECK_CONSTRAINT COD CLI;" rest is "COD CLI;", so column becomes "COD " and table
    // "CLI" once the column and the ";" are removed.
    const QString rest = replaceFirst(statement, keyword, QString());
    t.column = extract(rest, 1, pos(rest, QStringLiteral(" ")));
    t.table = replaceFirst(replaceFirst(rest, t.column, QString()), QStringLiteral(";"), QString());
}

// The first constraint found decides; none means there is nothing to drop.
QString dropFoundConstraint(Translation& t, const std::optional<QString>& name,
                            const QString& dropWords) {
    // With no constraint in the catalog, skipExecution is set and the returned text is empty.
    if (!name) {
        t.result.skipExecution = true;
        return {};
    }
    return QStringLiteral("ALTER TABLE ") + t.table + dropWords + *name;
}

}  // namespace

QString dropCheckConstraintByColumn(Translation& t, const QString& statement) {
    parseColumnAndTable(t, statement, QStringLiteral("DROP CHECK_CONSTRAINT "));
    // Names are trimmed and passed through catalogName before the look-up, so the blank kept on
    // t.column does not reach the catalog.
    const std::optional<QString> name =
        t.catalog.checkConstraintOn(catalogName(t, trim(t.table)), catalogName(t, trim(t.column)));
    // DB2 drops a check with DROP CHECK; every other kind uses DROP CONSTRAINT.
    const QString dropWords = t.kind() == DatabaseKind::Db2 ? QStringLiteral(" DROP CHECK ")
                                                            : QStringLiteral(" DROP CONSTRAINT ");
    return dropFoundConstraint(t, name, dropWords);
}

QString dropDefaultByColumn(Translation& t, const QString& statement) {
    parseColumnAndTable(t, statement, QStringLiteral("DROP CHECK_DEFAULT "));
    const std::optional<QString> name = t.catalog.defaultConstraintOn(
        catalogName(t, trim(t.table)), catalogName(t, trim(t.column)));
    return dropFoundConstraint(t, name, QStringLiteral(" DROP CONSTRAINT "));
}

}  // namespace qv::dialect
