/*
 * Builds one executable statement from the command list. prepareStatement joins lines through
 * StatementAssembly until a terminator, reads the header directives from the joined text, then
 * applies procedure separators, the case rule, and the removal of dialect tags, tolerance keyword
 * and GUID marker, in that order. It then decides selection with runsOn and marks comments. The
 * helpers take a string and return a new one, reporting side results through out-parameters, so
 * each step sees the previous step's output.
 */
#include "runner/Preparation.h"

#include "core/Text.h"
#include "core/texts/UserTexts.h"

namespace qv {

namespace {

const QString kProtected = QStringLiteral("';'");
const QString kProcedure = QStringLiteral("{PROCEDURE}");
const QString kExecProcedure = QStringLiteral("{EXEC_PROCEDURE}");
// 12.0 minus this gives 11.995, so a reported Oracle version of 11.996 already counts as 12 in
// runsOn.
constexpr double kOracleVersionTolerance = 0.005;

// Index (0-based) of the first ';' that is not the middle of the text's first "';'", or -1.
qsizetype terminatorIndex(const QString& text) {
    // Only the middle ';' of the first "';'" is exempt: in "X=';';" that occurrence begins at 2,
    // so index 3 is skipped and 5 is returned; a second "';'" still ends the statement.
    const qsizetype protectedAt = indexOfExact(text, kProtected);
    const qsizetype skip = protectedAt >= 0 ? protectedAt + 1 : -1;
    for (qsizetype i = text.indexOf(u';'); i >= 0; i = text.indexOf(u';', i + 1))
        if (i != skip) return i;
    return -1;
}

// Builds a statement as "text := trim(text + ' ' + line)" for each line would, in time linear
// in its length: a line only adds to the text, so only what it adds is searched for the
// terminator, and the first "';'" is remembered once found.
class StatementAssembly {
  public:
    // Adds a line; true when the text now holds its terminator.
    bool add(const QString& line) {
        // The added part begins at the old length, after the joining blank; earlier characters
        // were already searched and held no terminator.
        const qsizetype from = text_.size();
        // While nothing has been added, a blank line leaves the text empty, so leading blank lines
        // contribute nothing.
        if (text_.isEmpty()) {
            text_ = trim(line);
        } else if (const QStringView kept = trimEnd(line); !kept.isEmpty()) {
            text_ += u' ';
            text_ += kept;
        }
        if (protectedAt_ < 0)
            protectedAt_ = indexOfExact(text_, kProtected, qMax<qsizetype>(0, from - 2));
        const qsizetype skip = protectedAt_ >= 0 ? protectedAt_ + 1 : -1;
        // An old ';' can only have been the exempt one, so searching from the old length misses no
        // terminator.
        for (qsizetype i = text_.indexOf(u';', from); i >= 0; i = text_.indexOf(u';', i + 1))
            if (i != skip) return true;
        return false;
    }
    const QString& text() const { return text_; }

  private:
    QString text_;
    qsizetype protectedAt_ = -1;  // where the first "';'" begins
};

}  // namespace

// Applies the same terminator rule as assembly, but to a whole text at once.
bool endsStatement(const QString& text) {
    return terminatorIndex(text) >= 0;
}

// For "MAXIMOREGISTROS= 500;" the value is " 500": the text after the first '=', with every ';'
// dropped and blanks kept. Without '=' it is empty.
QString directiveValue(const QString& assembled) {
    const qsizetype eq = assembled.indexOf(u'=');
    const QString after = eq >= 0 ? assembled.mid(eq + 1) : QString();
    return replaceAll(after, QStringLiteral(";"), QString());
}

namespace {

// How a statement that names a directive word is withheld from execution: the word as written,
// in any case, or not at all.
enum class Withholding { Never, ExactCase, AnyCase };

struct DirectiveWord {
    QString word;
    Directive which;
    Withholding withholding;
};

// Detection reads the upper-cased statement; withholding reads it as it stands, so that a
// lower-case directive in a data statement is acted on and still sent.
const QList<DirectiveWord>& directiveWords() {
    // The list order, not the order in the text, decides the order of findDirectives' hits.
    static const QList<DirectiveWord> words = {
        {QStringLiteral("VERSAOBANCO="), Directive::DatabaseVersion, Withholding::ExactCase},
        {QStringLiteral("RELEASEBANCO="), Directive::DatabaseRelease, Withholding::ExactCase},
        {QStringLiteral("MAXIMOREGISTROS="), Directive::RowLimit, Withholding::ExactCase},
        {QStringLiteral("VERSAO_ATUALIZACAO="), Directive::UpdateVersion, Withholding::Never},
        {QStringLiteral("DATAVALIDADE="), Directive::ExpiryDate, Withholding::AnyCase},
    };
    return words;
}

}  // namespace

QList<DirectiveHit> findDirectives(const QString& assembled) {
    QList<DirectiveHit> hits;
    if (!assembled.contains(u'=')) return hits;  // every directive word ends with '='
    const QString upper = upperAscii(assembled);
    for (const DirectiveWord& d : directiveWords())
        if (contains(upper, d.word)) hits.append({d.which, directiveValue(assembled)});
    return hits;
}

bool withholdsExecution(const QString& statement) {
    if (!statement.contains(u'=')) return false;
    const QString upper = upperAscii(statement);
    for (const DirectiveWord& d : directiveWords()) {
        // For ExactCase words, "maximoregistros=5" is found by findDirectives yet is not withheld,
        // because this test reads the original case.
        if (d.withholding == Withholding::ExactCase && contains(statement, d.word)) return true;
        if (d.withholding == Withholding::AnyCase && contains(upper, d.word)) return true;
    }
    return false;
}

QString applyProcedureSeparators(const QString& text) {
    if (!contains(text, kProcedure) && !contains(text, kExecProcedure)) return text;
    // Runs after assembly, so a '#' never ends a statement; then every '#' in the text becomes
    // ';'.
    return replaceAll(text, QStringLiteral("#"), QStringLiteral(";"));
}

QString applyCaseRule(const QString& text) {
    // A substring test: any statement containing one of these words, even inside a longer name,
    // keeps its case.
    static const QStringList dataWords = {QStringLiteral("INSERT"), QStringLiteral("DELETE"),
                                          QStringLiteral("UPDATE"), QStringLiteral("COMMENT"),
                                          QStringLiteral("EXECUTA_CODIGO_DELPHI")};
    const QString upper = upperAscii(text);
    for (const QString& w : dataWords)
        if (contains(upper, w)) return text;
    // For example, "create table t (c int)" becomes upper case, while "insert into t values ('a')"
    // is returned unchanged.
    return upper;
}

QString removeDialectTags(const QString& text, DialectTags& tags) {
    static const QList<QPair<QString, bool DialectTags::*>> order = {
        {QStringLiteral("{DB2}"), &DialectTags::db2},
        {QStringLiteral("{INTERBASE}"), &DialectTags::interbase},
        {QStringLiteral("{ORACLE}"), &DialectTags::oracle},
        {QStringLiteral("{ORACLE11}"), &DialectTags::oracle11},
        {QStringLiteral("{ORACLE12}"), &DialectTags::oracle12},
        {QStringLiteral("{SQLSERVER}"), &DialectTags::sqlServer},
    };
    // The flags are reset first, so a text without '{' reports no tags.
    tags = DialectTags{};
    if (!text.contains(u'{')) return text;  // every tag begins with '{'
    QString out = text;
    for (const auto& [tag, flag] : order) {
        if (contains(out, tag)) {
            tags.*flag = true;
            // Only the first occurrence of each tag is removed, and the text is trimmed again
            // after each removal.
            out = trim(replaceFirst(out, tag, QString()));
        }
    }
    return out;
}

QString removeTolerance(const QString& text, bool& tolerated) {
    static const QStringList exceptions = {QStringLiteral("XENTRY"), QStringLiteral("COUNTRY_CODE"),
                                           QStringLiteral("COUNTRY_NAME")};
    tolerated = false;
    const int at = pos(text, QStringLiteral("TRY"));
    // Only a "TRY" reported at a position from 1 to 62 counts; otherwise the text is returned
    // unchanged.
    if (at < 1 || at > 62) return text;
    for (const QString& e : exceptions)
        if (contains(text, e)) return text;
    tolerated = true;
    // Removes the first "TRY" even inside a word, so "SELECT COUNTRY FROM T" runs as "SELECT COUN
    // FROM T".
    return trim(replaceFirst(text, QStringLiteral("TRY"), QString()));
}

// The word around the text's first "TRY" when a letter, digit or underscore touches it.
QString wordAroundTolerance(const QString& text) {
    const auto inWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const qsizetype at = indexOfExact(text, u"TRY");
    if (at < 0) return {};
    qsizetype start = at, end = at + 3;
    while (start > 0 && inWord(text.at(start - 1))) --start;
    while (end < text.size() && inWord(text.at(end))) ++end;
    // A bare "TRY", as in "TRY DELETE FROM T", gives an empty result; "INSERT INTO COUNTRY_X"
    // gives "COUNTRY_X".
    if (end - start == 3) return {};
    return text.mid(start, end - start);
}

QString removeGuid(const QString& text, QString& guid) {
    guid.clear();
    if (!contains(text, QStringLiteral("{GUID_"))) return text;
    // The GUID is read as the characters between a leading "{GUID_" and the first '}'; then that
    // exact marker is removed once.
    guid = extract(text, 7, pos(text, QStringLiteral("}")) - 7);
    return trim(
        replaceFirst(text, QStringLiteral("{GUID_") + guid + QStringLiteral("}"), QString()));
}

bool runsOn(const DialectTags& t, DatabaseKind kind, double oracleVersion) {
    switch (kind) {
        case DatabaseKind::Firebird:
            // Firebird still runs statements tagged "{INTERBASE}".
            return !t.db2 && !t.oracle && !t.oracle11 && !t.oracle12 && !t.sqlServer;
        case DatabaseKind::Oracle: {
            if (t.db2 || t.interbase || t.sqlServer) return false;
            const bool atLeast12 = oracleVersion >= 12.0 - kOracleVersionTolerance;
            // Untagged and "{ORACLE}" statements always run. "{ORACLE12}" runs from 11.995 upward
            // and "{ORACLE11}" runs below it, so 11.2 takes the former and 12.1 the latter. A
            // statement with both tags runs either way.
            return (!t.oracle11 && !t.oracle12) || (t.oracle12 && atLeast12) ||
                   (t.oracle11 && !atLeast12);
        }
        case DatabaseKind::Db2:
            return !t.interbase && !t.oracle && !t.oracle11 && !t.oracle12 && !t.sqlServer;
        case DatabaseKind::SqlServer:
            return !t.db2 && !t.interbase && !t.oracle && !t.oracle11 && !t.oracle12;
        default:
            // No such system: only statements meant for every system.
            return !t.db2 && !t.interbase && !t.oracle && !t.oracle11 && !t.oracle12 &&
                   !t.sqlServer;
    }
}

bool isComment(const QString& text) {
    // A statement reduced to nothing also counts as a comment and is never taken.
    return text.isEmpty() || text.startsWith(QStringLiteral("//"));
}

QString removeOracleTerminator(const QString& text) {
    const qsizetype at = terminatorIndex(text);
    if (at < 0) return text;
    QString out = text;
    // Removes the same ';' that ended assembly, so an exempt "';'" inside a literal survives.
    out.remove(at, 1);
    return trim(out);
}

PreparedStatement prepareStatement(const QStringList& lines, int index,
                                   const PreparationContext& ctx) {
    PreparedStatement st;
    st.firstLine = index;
    st.textLine = -1;

    // Assembly: join trimmed lines with one blank until the terminator.
    StatementAssembly assembly;
    int line = index;
    for (;; ++line) {
        // Reports the statement's 1-based starting line when the list runs out first.
        if (line >= lines.size())
            throw Error(ErrorCode::UnterminatedStatement, {QString::number(index + 1)});
        const bool ends = assembly.add(lines.at(line));
        // Marks the first line after which text exists, skipping the leading blank lines.
        if (st.textLine < 0 && !assembly.text().isEmpty()) st.textLine = line;
        if (ends) break;
    }
    st.lastLine = line;
    QString text = assembly.text();

    // A statement consisting only of ";" becomes a comment, so it is never executed.
    if (text == QStringLiteral(";")) text = QStringLiteral("//;");
    st.assembled = text;
    // Directives are read before the case rule and tag removal alter the text.
    st.directives = findDirectives(text);

    text = trim(applyCaseRule(applyProcedureSeparators(text)));
    text = removeDialectTags(text, st.tags);

    bool tolerated = false;
    const QString tolerance = removeTolerance(text, tolerated);
    // Reads the text before removing "TRY", which is still needed to find the surrounding word.
    if (tolerated) st.toleranceWord = wordAroundTolerance(text);
    text = tolerance;
    st.failureReported = !tolerated || ctx.reportToleratedFailures;

    text = removeGuid(text, st.guid);

    st.selected = runsOn(st.tags, ctx.kind, ctx.oracleVersion);
    st.comment = isComment(text);
    // Only taken Oracle statements lose the terminator; "{PROCEDURE}" texts keep theirs, because
    // their ';' belong to the body.
    if (st.taken() && ctx.kind == DatabaseKind::Oracle && !contains(text, kProcedure))
        text = removeOracleTerminator(text);
    st.text = text;
    return st;
}

}  // namespace qv
