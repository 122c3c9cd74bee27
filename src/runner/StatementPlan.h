#pragma once
// What will be done with one prepared and translated statement: the run carries the plan out
// (Execution.cpp) and the dry run prints it (quorvane-cli translate), so both follow one set of
// rules.

#include <QString>
#include <optional>

#include "core/DatabaseKind.h"
#include "dialect/TranslateStatement.h"
#include "runner/Preparation.h"

namespace qv {

// How a statement is executed, by precedence.
enum class StatementKind {
    Pause,           // "ESPERA;": ten seconds, nothing sent
    Reconnect,       // "FECHA;": the connection closed and opened again
    Withheld,        // a header directive, or a statement the translation withholds
    ProcedureBlock,  // "{PROCEDURE}": sent in one piece by direct execution
    Routine,         // "EXECUTA_CODIGO_DELPHI=": a built-in routine, of which there is none
    StoredProcCall,  // "{EXEC_PROCEDURE}": a stored-procedure call
    Plain            // executed as one statement; its row count counts toward the limit
};

// A statement that the translation asks for after the statement itself.
struct FollowUp {
    enum class Kind {
        NullFlagUpdate,  // InterBase/Firebird: the column's nullability in the catalogue
        Reorganisation   // DB2: the table reorganised, after a reconnect
    };
    Kind kind;
    QString sql;
    QString fallbackSql;  // sent when the server refuses updates of its system tables
};

struct StatementPlan {
    StatementKind kind = StatementKind::Plain;
    // The header directives that preparation found on the upper-cased statement; the run has
    // acted on them. Whether the statement is withheld for them is the kind's (case-sensitive).
    QList<DirectiveHit> directives;
    QString statement;      // as the run holds it: named when it fails, recorded when it succeeds
    QString sent;           // what the server or the routine hook receives; empty when nothing is
    QString guid;           // the statement's GUID; empty when it has none
    bool recorded = false;  // recorded in the ledger when it succeeds
    // Committed by the server itself (Oracle's DDL): it cannot share a transaction of its own
    // with its ledger row.
    bool commitsItself = false;
    bool failureReported = true;  // its failures and its follow-up's reach the log
    std::optional<FollowUp> followUp;
};

StatementPlan planStatement(const PreparedStatement& prepared,
                            const dialect::TranslationResult& translation, DatabaseKind kind);

// The pieces of the plan; exposed for tests and tools.
// On Oracle the terminator is gone before this test, so "ESPERA" and "FECHA" count too.
StatementKind classifyStatement(const QString& text, DatabaseKind kind);
QString procedureBlockText(const QString& text);  // "{PROCEDURE}" removed, trimmed
QString routineName(const QString& text);         // after the first '=', every ';' removed
QString storedProcName(const QString& text);      // tag and first ';' removed, not trimmed

// The catalogue update that changes a column's nullability on InterBase/Firebird.
QString nullFlagUpdateSql(bool allowsNull, const QString& column, const QString& table);
// Its equivalent for servers that refuse updates of their system tables.
QString alterNullabilitySql(bool allowsNull, const QString& column, const QString& table);
// The DB2 reorganisation call.
QString reorganisationSql(const QString& table);

}  // namespace qv
