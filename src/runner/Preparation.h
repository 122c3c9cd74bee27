#pragma once
// Turns the command list into statements: assembly up to the terminator, header directives,
// procedure separators, the case rule, dialect tags, the tolerance keyword, the GUID marker,
// selection for the connected system, comments and the Oracle terminator. The runner and the
// dry run both call prepareStatement, so both see exactly the same statements.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/DatabaseKind.h"
#include "core/Error.h"

namespace qv {

// The header directives: "VERSAOBANCO=", "RELEASEBANCO=", "MAXIMOREGISTROS=",
// "VERSAO_ATUALIZACAO=" and "DATAVALIDADE=".
enum class Directive { DatabaseVersion, DatabaseRelease, RowLimit, UpdateVersion, ExpiryDate };

struct DirectiveHit {
    Directive which;
    QString value;  // after the statement's first '=', every ';' removed, not trimmed
};

// The dialect tags a statement carried (each tag's first occurrence is removed).
struct DialectTags {
    bool db2 = false;
    bool interbase = false;
    bool oracle = false;
    bool oracle11 = false;
    bool oracle12 = false;
    bool sqlServer = false;
};

struct PreparationContext {
    DatabaseKind kind = DatabaseKind::Firebird;
    double oracleVersion = 0.0;            // selects "{ORACLE11}" or "{ORACLE12}"
    bool reportToleratedFailures = false;  // the test marker: "TRY" hides nothing
};

struct PreparedStatement {
    int firstLine = 0;  // 0-based indexes into the command list
    int lastLine = 0;
    int textLine = 0;                // the first line that brought text, past blank lines
    QString assembled;               // as assembled (an empty statement already made "//;")
    QList<DirectiveHit> directives;  // in the order the runner acts on them
    QString text;                    // ready for translation
    QString guid;                    // empty when the statement had no marker
    bool failureReported = true;     // false when its failure is tolerated
    // The word whose "TRY" the tolerance rule took, when it was part of a longer one ("COUNTRY"):
    // the statement runs without those letters and its failure is hidden. Empty otherwise.
    QString toleranceWord;
    DialectTags tags;
    bool selected = false;  // runs on the connected system
    bool comment = false;   // empty or begins with "//"

    bool taken() const { return selected && !comment; }
};

// Prepares the statement that begins at `index`. Throws ErrorCode::UnterminatedStatement when the
// list ends before the statement's terminator.
PreparedStatement prepareStatement(const QStringList& lines, int index,
                                   const PreparationContext& ctx);

// The pieces, in the order prepareStatement applies them; exposed for tests and tools.
bool endsStatement(const QString& text);
QList<DirectiveHit> findDirectives(const QString& assembled);  // on the upper-cased text
// True when execution withholds a held statement for the directive word it names: case-sensitive
// but for "DATAVALIDADE="; never for "VERSAO_ATUALIZACAO=".
bool withholdsExecution(const QString& statement);
QString directiveValue(const QString& assembled);
QString applyProcedureSeparators(const QString& text);
QString applyCaseRule(const QString& text);
QString removeDialectTags(const QString& text, DialectTags& tags);
QString removeTolerance(const QString& text, bool& tolerated);
QString wordAroundTolerance(const QString& text);
QString removeGuid(const QString& text, QString& guid);
bool runsOn(const DialectTags& tags, DatabaseKind kind, double oracleVersion);
bool isComment(const QString& text);
QString removeOracleTerminator(const QString& text);

}  // namespace qv
