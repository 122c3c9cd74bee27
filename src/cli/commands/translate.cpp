// The dry run: prepares and translates a script exactly as a run would, without a database,
// and prints what each system would receive.

#include <cstdio>
#include <optional>

#include "cli/Command.h"
#include "cli/Options.h"
#include "cli/ScriptFile.h"
#include "cli/StandardStreams.h"
#include "core/BuildLanguage.h"
#include "core/Error.h"
#include "core/texts/CommandLineTexts.h"
#include "core/texts/UserTexts.h"
#include "dialect/TranslateStatement.h"
#include "runner/ScriptWarnings.h"
#include "runner/StatementCursor.h"
#include "runner/StatementPlan.h"
#include "script/Scripts.h"

namespace qv::cli {

namespace {

// 64 is a usage error or a refused script file, 66 a script file that cannot be read, and 1 a
// statement that failed to prepare or translate.
constexpr int kUsageError = 64;
constexpr int kCannotRead = 66;
constexpr int kScriptFailed = 1;

const char* const kUsage =
    "Usage: quorvane-cli translate --dbms interbase|oracle|db2|sqlserver [--oracle-version N]\n"
    "                              [--index-space] [FILE]\n"
    "\n"
    "Prepares and translates an update script exactly as a run would, without a database:\n"
    "every catalog look-up answers no row, and directives are detected but nothing is checked\n"
    "or asked. For each statement taken for execution it prints its GUID, whether its failures\n"
    "are tolerated, and what the system receives, with any follow-up. Standard error warns of\n"
    "GUIDs the ledger cannot keep apart or hold, and of a TRY taken from inside a word.\n"
    "\n"
    "  FILE                 the script, UTF-8 (default: the script built into the program)\n"
    "\n"
    "  --dbms KIND          the database system\n"
    "  --oracle-version N   the Oracle server's version (default 19)\n"
    "  --index-space        the database has the index tablespace or filegroup\n"
    "\n"
    "Lines printed for each statement, in this order:\n"
    "  -- GUID: <guid>          the statement carries a GUID marker\n"
    "  -- tolerated             its failures would not be reported\n"
    "  <statement>              the text as it is sent\n"
    "  -- withheld: <text>      not sent (the script's text when the translation left none)\n"
    "  -- pause, -- reconnect   ESPERA; and FECHA;\n"
    "  -- procedure: <name>     a stored-procedure call\n"
    "  -- routine: <name>       a routine directive\n"
    "  -- then: <statement>     the follow-up: null-flag update or table reorganisation\n";

// kind stays empty until --dbms is given, and parseOptions refuses the options without it. The
// Oracle version defaults to 19.
struct Options {
    std::optional<DatabaseKind> kind;
    double oracleVersion = 19.0;
    bool indexSpace = false;
    QString file;
};

// Names must match exactly, case included. "interbase" selects the Firebird kind.
std::optional<DatabaseKind> kindNamed(const QString& name) {
    if (name == QStringLiteral("interbase")) return DatabaseKind::Firebird;
    if (name == QStringLiteral("oracle")) return DatabaseKind::Oracle;
    if (name == QStringLiteral("db2")) return DatabaseKind::Db2;
    if (name == QStringLiteral("sqlserver")) return DatabaseKind::SqlServer;
    return std::nullopt;
}

// Standard output is flushed first, so when both streams go to one place the message follows the
// blocks already printed.
void printError(const QString& text) {
    std::fflush(stdout);
    writeText(stderr,
              texts::commandLineTexts().commandMessage.arg(QStringLiteral("translate"), text));
}

// The options, or the message that explains why they are wrong.
std::optional<Options> parseOptions(const QStringList& args, QString& error) {
    Options o;
    // Unlike run and status, this parser returns at the first problem it finds.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QStringLiteral("--dbms") || a == QStringLiteral("--oracle-version")) {
            const std::optional<QString> value = switchValue(args, i, error);
            if (!value) return std::nullopt;
            if (a == QStringLiteral("--dbms")) {
                const auto kind = kindNamed(*value);
                if (!kind) {
                    error = texts::commandLineTexts().unknownSystem.arg(*value);
                    return std::nullopt;
                }
                o.kind = kind;
            } else {
                bool ok = false;
                o.oracleVersion = value->toDouble(&ok);
                if (!ok) {
                    error = texts::commandLineTexts().notAVersion.arg(*value);
                    return std::nullopt;
                }
            }
        } else if (a == QStringLiteral("--index-space")) {
            o.indexSpace = true;
        } else if (a.startsWith(QStringLiteral("--")) || !o.file.isEmpty()) {
            error = texts::commandLineTexts().unexpectedArgument.arg(a);
            return std::nullopt;
        } else {
            o.file = a;
        }
    }
    // --dbms is checked only after every argument has been read, so an unknown switch is reported
    // before a missing system.
    if (!o.kind) {
        error = texts::commandLineTexts().systemRequired;
        return std::nullopt;
    }
    return o;
}

// The line that stands for what execution does with the statement; a statement that the
// translation withholds shows the script's text when the translation left none.
QString executionLine(const StatementPlan& plan, const PreparedStatement& prepared) {
    switch (plan.kind) {
        case StatementKind::Pause:
            return QStringLiteral("-- pause");
        case StatementKind::Reconnect:
            return QStringLiteral("-- reconnect");
        case StatementKind::Withheld:
            // A withheld statement whose translation left no text shows the script's own text
            // instead.
            return QStringLiteral("-- withheld: ") +
                   (plan.statement.isEmpty() ? prepared.text : plan.statement);
        case StatementKind::Routine:
            return QStringLiteral("-- routine: ") + plan.sent;
        case StatementKind::StoredProcCall:
            return QStringLiteral("-- procedure: ") + plan.sent;
        // Plain statements and procedure blocks print the sent text unchanged, through the
        // fallback below.
        case StatementKind::ProcedureBlock:
        case StatementKind::Plain:
            break;
    }
    return plan.sent;
}

// Builds one statement's block in the order the usage text lists: GUID, tolerated mark, execution
// line, follow-up.
QString block(const StatementPlan& plan, const PreparedStatement& prepared) {
    QString out;
    if (!plan.guid.isEmpty()) out += QStringLiteral("-- GUID: ") + plan.guid + u'\n';
    if (!plan.failureReported) out += QStringLiteral("-- tolerated\n");
    out += executionLine(plan, prepared) + u'\n';
    if (plan.followUp) out += QStringLiteral("-- then: ") + plan.followUp->sql + u'\n';
    return out;
}

int dryRun(const Options& o, const QStringList& lines) {
    const DatabaseKind kind = *o.kind;
    // The index-space flag reaches only the translation target, not the preparation context.
    const dialect::TranslationTarget target{kind, o.indexSpace};
    // Every catalog look-up answers no row, so the output never depends on a database.
    EmptyCatalog catalog;

    // The context carries only the system and the Oracle version. Every other field keeps its
    // default.
    PreparationContext ctx;
    ctx.kind = kind;
    ctx.oracleVersion = o.oracleVersion;

    // The warnings come from a separate preparation of the whole script, with no ledger width, so
    // only warnings that need no ledger column can appear.
    for (const QString& warning : scriptWarnings(prepareScript(lines, ctx), std::nullopt))
        printError(texts::commandLineTexts().translateWarning + warning);
    // The cursor prepares the script again, one statement at a time, so a failure can be reported
    // with the line where its statement starts.
    StatementCursor cursor(lines, ctx);
    while (!cursor.atEnd()) {
        // The position is read before next() consumes the statement. The reported line is that
        // position plus one.
        const int firstLine = cursor.position() + 1;
        try {
            const PreparedStatement st = cursor.next();
            // A statement not taken for execution prints no block.
            if (!st.taken()) continue;
            const dialect::TranslationResult t =
                dialect::translateStatement(st.text, target, catalog);
            writeText(stdout, block(planStatement(st, t, kind), st));
        } catch (const std::exception& e) {
            printError(texts::commandLineTexts().atLine.arg(firstLine).arg(
                userMessage(e, texts::userTexts(kBuildLanguage))));
            return kScriptFailed;
        }
    }
    std::fflush(stdout);
    return 0;
}

int runTranslate(const QStringList& args) {
    QString error;
    const auto options = parseOptions(args, error);
    if (!options) {
        printError(error);
        // The usage text follows the error on standard error, written as raw bytes.
        std::fprintf(stderr, "%s", kUsage);
        return kUsageError;
    }
    if (options->file.isEmpty()) return dryRun(*options, embeddedScriptLines());
    const ScriptFile script = readScriptFile(options->file);
    if (script.problem != ScriptFile::Problem::None) {
        printError(script.message);
        // A file that cannot be read gives 66. Any other problem with the file gives 64.
        return script.problem == ScriptFile::Problem::Unreadable ? kCannotRead : kUsageError;
    }
    return dryRun(*options, script.lines);
}

const RegisterCommand registration("translate",
                                   {"show what each database system receives from a script", kUsage,
                                    runTranslate});

}  // namespace

}  // namespace qv::cli
