#pragma once
// Rewrites one Oracle-dialect statement of the update script for the target system and says
// what else to do with it. A catalog question that fails raises the catalog's error; a NUMERIC
// precision that is not a number raises ErrorCode::NotAnInteger.

#include <QString>
#include <optional>

#include "core/Catalog.h"
#include "core/DatabaseKind.h"

namespace qv::dialect {

struct TranslationTarget {
    DatabaseKind kind = DatabaseKind::Firebird;
    bool indexSpace = false;  // the database has the index tablespace or filegroup
};

// A Firebird MODIFY that changes a column's nullability: the runner sets the null flag.
// Table and column as the statement wrote them, blanks included.
struct NullabilityChange {
    QString table;
    QString column;
    bool allowsNull = false;

    bool operator==(const NullabilityChange&) const = default;
};

struct TranslationResult {
    QString text{};              // what the system receives (not yet trimmed)
    bool skipExecution = false;  // nothing to run: a pseudo-command found nothing, or only
                                 // the nullability changes
    std::optional<NullabilityChange> nullabilityChange{};
    QString tableToReorganise{};    // DB2, after an ALTER TABLE
    bool failuresSilenced = false;  // the statement's failures are not to be reported
    int db2Renames = 0;             // constraint and index names shortened for DB2

    bool operator==(const TranslationResult&) const = default;
};

TranslationResult translateStatement(const QString& statement, const TranslationTarget& target,
                                     Catalog& catalog);

}  // namespace qv::dialect
