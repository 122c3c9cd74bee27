/*
 * Tests statement preparation: how script lines are joined into statements, where a statement
 * ends, which directives, GUIDs, dialect tags and tolerance keywords it carries, and what text is
 * left for each database kind. prepareStatement prepares one statement from a start line.
 * StatementCursor walks a script by calling it repeatedly, and prepareAll mirrors the runner's
 * walk by draining a cursor. PreparationContext carries the kind, the Oracle version and whether
 * tolerated failures are reported; onKind builds it from an int. Each test builds its own context,
 * so no state is shared between tests.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <random>

#include "common/QtPrinters.h"
#include "core/Text.h"
#include "core/texts/UserTexts.h"
#include "runner/Preparation.h"
#include "runner/StatementCursor.h"
#include "runner/StatementPlan.h"

using namespace qv;

namespace {

// The tests pass 0 for Firebird, 1 for Oracle, 2 for Db2 and 3 for SQL Server. The Oracle version
// is set only for kind 1 and is 0 for the others.
PreparationContext onKind(int kind, double oracle = 19.0, bool reportTolerated = false) {
    PreparationContext ctx;
    ctx.kind = static_cast<DatabaseKind>(kind);
    ctx.oracleVersion = kind == 1 ? oracle : 0.0;
    ctx.reportToleratedFailures = reportTolerated;
    return ctx;
}

// Prepares every statement of a script, as the runner walks it.
QList<PreparedStatement> prepareAll(const QStringList& lines, const PreparationContext& ctx) {
    QList<PreparedStatement> out;
    StatementCursor cursor(lines, ctx);
    while (!cursor.atEnd()) out.append(cursor.next());
    return out;
}

// Sixteen lines that form thirteen statements. The CREATE and the INSERT span several lines, and
// the ';' inside quotes does not end the INSERT. '#' in the procedure body becomes ';' on Oracle,
// so the body is not cut at its inner semicolon.
const QStringList kIllustrative = {
    "//VERSAO_ATUALIZACAO=7.02;",
    "MAXIMOREGISTROS=500;",
    "VERSAOBANCO=7.01;",
    "RELEASEBANCO=0;",
    "DATAVALIDADE=31/12/2027;",
    "{GUID_0A1B2C3D-0001-4000-8000-00000000A001}CREATE TABLE ABC_ITEM (",
    "  CODIGO NUMBER(10,0) NOT NULL,",
    "  DESCRICAO VARCHAR2(60));",
    "{GUID_0A1B2C3D-0002-4000-8000-00000000A002}{ORACLE}TRY DROP INDEX ABC_ITEM_I;",
    "{GUID_0A1B2C3D-0003-4000-8000-00000000A003}{SQLSERVER}TRY DROP INDEX ABC_ITEM_I ON ABC_ITEM;",
    "{GUID_0A1B2C3D-0004-4000-8000-00000000A004}INSERT INTO ABC_ITEM (CODIGO, DESCRICAO)",
    "  VALUES (1, ';');",
    "{GUID_0A1B2C3D-0005-4000-8000-00000000A005}{ORACLE}{PROCEDURE}CREATE OR REPLACE PROCEDURE "
    "ABC_LIMPA AS "
    "BEGIN DELETE FROM ABC_ITEM WHERE CODIGO = 0# END;",
    "{GUID_0A1B2C3D-0006-4000-8000-00000000A006}{ORACLE}{EXEC_PROCEDURE}ABC_LIMPA;",
    "ESPERA;",
    "{GUID_0A1B2C3D-0007-4000-8000-00000000A007}//UPDATE ABC_ITEM SET DESCRICAO = NULL;",
};

}  // namespace

TEST(Preparation, IllustrativeScriptOnOracle) {
    const auto st = prepareAll(kIllustrative, onKind(1));
    ASSERT_EQ(st.size(), 13);

    EXPECT_TRUE(st[0].comment);
    ASSERT_EQ(st[0].directives.size(), 1);
    EXPECT_EQ(st[0].directives[0].which, Directive::UpdateVersion);
    EXPECT_EQ(st[0].directives[0].value, "7.02");
    EXPECT_EQ(st[1].directives[0].which, Directive::RowLimit);
    EXPECT_EQ(st[1].directives[0].value, "500");
    EXPECT_EQ(st[2].directives[0].which, Directive::DatabaseVersion);
    EXPECT_EQ(st[3].directives[0].which, Directive::DatabaseRelease);
    EXPECT_EQ(st[4].directives[0].which, Directive::ExpiryDate);
    EXPECT_EQ(st[4].directives[0].value, "31/12/2027");

    EXPECT_EQ(st[5].firstLine, 5);
    EXPECT_EQ(st[5].lastLine, 7);
    EXPECT_EQ(st[5].guid, "0A1B2C3D-0001-4000-8000-00000000A001");
    EXPECT_EQ(st[5].text,
              "CREATE TABLE ABC_ITEM (   CODIGO NUMBER(10,0) NOT NULL,   DESCRICAO VARCHAR2(60))");
    EXPECT_TRUE(st[5].taken());
    // An untagged statement without TRY has its failure reported; the TRY statement at st[6] does
    // not.
    EXPECT_TRUE(st[5].failureReported);

    EXPECT_EQ(st[6].text, "DROP INDEX ABC_ITEM_I");
    EXPECT_FALSE(st[6].failureReported);
    EXPECT_TRUE(st[6].taken());
    EXPECT_FALSE(st[7].selected);

    EXPECT_EQ(st[8].text, "INSERT INTO ABC_ITEM (CODIGO, DESCRICAO)   VALUES (1, ';')");
    EXPECT_EQ(st[9].text,
              "{PROCEDURE}CREATE OR REPLACE PROCEDURE ABC_LIMPA AS BEGIN DELETE FROM ABC_ITEM "
              "WHERE CODIGO = 0; END;");
    EXPECT_EQ(procedureBlockText(st[9].text),
              "CREATE OR REPLACE PROCEDURE ABC_LIMPA AS BEGIN DELETE FROM ABC_ITEM WHERE CODIGO = "
              "0; END;");
    EXPECT_EQ(classifyStatement(st[9].text, DatabaseKind::Oracle), StatementKind::ProcedureBlock);
    EXPECT_EQ(st[10].text, "{EXEC_PROCEDURE}ABC_LIMPA");
    EXPECT_EQ(classifyStatement(st[10].text, DatabaseKind::Oracle), StatementKind::StoredProcCall);
    EXPECT_EQ(storedProcName(st[10].text), "ABC_LIMPA");
    EXPECT_EQ(st[11].text, "ESPERA");
    EXPECT_EQ(classifyStatement(st[11].text, DatabaseKind::Oracle), StatementKind::Pause);
    EXPECT_TRUE(st[12].comment);
    EXPECT_EQ(st[12].guid, "0A1B2C3D-0007-4000-8000-00000000A007");
}

TEST(Preparation, IllustrativeScriptOnOtherSystems) {
    const auto fb = prepareAll(kIllustrative, onKind(0));
    // On Firebird the terminator stays. The Oracle-tagged statements at indexes 6 and 9 are
    // skipped, as is the SQL Server one at 7.
    EXPECT_EQ(fb[5].text,
              "CREATE TABLE ABC_ITEM (   CODIGO NUMBER(10,0) NOT NULL,   DESCRICAO VARCHAR2(60));");
    EXPECT_FALSE(fb[6].selected);
    EXPECT_FALSE(fb[7].selected);
    EXPECT_FALSE(fb[9].selected);
    EXPECT_EQ(fb[11].text, "ESPERA;");
    EXPECT_EQ(classifyStatement(fb[11].text, DatabaseKind::Firebird), StatementKind::Pause);

    const auto ss = prepareAll(kIllustrative, onKind(3));
    EXPECT_TRUE(ss[7].taken());
    EXPECT_EQ(ss[7].text, "DROP INDEX ABC_ITEM_I ON ABC_ITEM;");
    EXPECT_FALSE(ss[7].failureReported);
    EXPECT_EQ(ss[8].text, "INSERT INTO ABC_ITEM (CODIGO, DESCRICAO)   VALUES (1, ';');");
}

TEST(Preparation, AssemblyAndTerminator) {
    struct Case {
        QStringList lines;
        int lastLine;
        QString assembled;
    };
    // The ";"-only line becomes the comment "//;". The last case shows that a ';' between quotes
    // but not in the form ';' still ends the statement.
    const Case cases[] = {
        // The second "';'" is a terminator.
        {{"INSERT INTO T VALUES (';', ';',", "3);"}, 0, "INSERT INTO T VALUES (';', ';',"},
        {{"INSERT INTO T VALUES (';',", "3);"}, 1, "INSERT INTO T VALUES (';', 3);"},
        {{"UPDATE T SET A = 1; UPDATE T SET B = 2;"}, 0, "UPDATE T SET A = 1; UPDATE T SET B = 2;"},
        // A blank line belongs to the next statement and adds nothing; trailing blanks go.
        {{"", "   ", "CREATE TABLE T (   ", "\tA INTEGER);"}, 3, "CREATE TABLE T ( \tA INTEGER);"},
        {{"X; trailing text"}, 0, "X; trailing text"},
        {{";"}, 0, "//;"},
        {{"INSERT INTO T VALUES ('#');"}, 0, "INSERT INTO T VALUES ('#');"},
        {{"A ';'", "';';"}, 1, "A ';' ';';"},
        // The exempt "';'" and the terminator on later lines than the first.
        {{"A", "  ", "B ';' C", "D;"}, 3, "A B ';' C D;"},
        {{"'", ";'"}, 1, "' ;'"},
    };
    for (const Case& c : cases) {
        const auto st = prepareStatement(c.lines, 0, onKind(0));
        EXPECT_EQ(st.lastLine, c.lastLine) << c.lines.join('|').toStdString();
        EXPECT_EQ(st.assembled, c.assembled) << c.lines.join('|').toStdString();
    }
    EXPECT_TRUE(prepareStatement({";"}, 0, onKind(0)).comment);
    // Outside {PROCEDURE}, a '#' in the text is kept on Oracle; only the trailing ';' goes.
    EXPECT_EQ(prepareStatement({"INSERT INTO T VALUES ('#');"}, 0, onKind(1)).text,
              "INSERT INTO T VALUES ('#')");
}

// Statements joined line by line ("text := trim(text + ' ' + line)" until the text holds a
// terminator) give the same statements, however quotes, semicolons and blanks fall.
TEST(Preparation, AssemblyFollowsTheLineByLineRule) {
    // Pieces mix quotes, semicolons, blanks and empty text. The fixed seed 11 makes the 3000
    // scripts the same on every run.
    const QStringList pieces = {"'", ";", "';'", " ", "\t", "A", ""};
    std::mt19937 random(11);
    for (int script = 0; script < 3000; ++script) {
        QStringList lines;
        for (int n = 1 + int(random() % 6); n > 0; --n) {
            QString line;
            for (int k = int(random() % 5); k > 0; --k) line += pieces.at(random() % pieces.size());
            lines << line;
        }
        // A final ";" line guarantees that the reference loop below finds a terminator.
        lines << ";";
        QString expected;
        int last = 0;
        for (;; ++last) {
            expected = trim(expected + QStringLiteral(" ") + lines.at(last));
            if (endsStatement(expected)) break;
        }
        const auto st = prepareStatement(lines, 0, onKind(0));
        ASSERT_EQ(st.lastLine, last) << lines.join('|').toStdString();
        // A statement that assembles to ";" alone comes back as the comment "//;".
        ASSERT_EQ(st.assembled, expected == ";" ? "//;" : expected)
            << lines.join('|').toStdString();
    }
}

// The same lines as one statement and as one statement each give the same text to read, so
// the one statement may take a few times as long at most, however fast the machine. Joining
// by copying the whole text again for every line took minutes for 100,000 lines.
TEST(Preparation, LongStatementIsAssembledInTimeLinearInItsLines) {
    constexpr int kLines = 30000;
    QStringList oneStatement, statementEach;
    for (int i = 0; i < kLines; ++i) {
        const QString line = QStringLiteral("  OR (CODIGO = %1 AND NOME = 'linha %1')").arg(i);
        oneStatement << line;
        statementEach << line + u';';
    }
    oneStatement.last() += u';';
    const PreparationContext ctx = onKind(0);
    const auto seconds = [](const auto& work) {
        QElapsedTimer timer;
        timer.start();
        work();
        return timer.nsecsElapsed() / 1e9;
    };
    double each = seconds([&] { prepareAll(statementEach, ctx); });
    for (int run = 0; run < 2; ++run)
        each = std::min(each, seconds([&] { prepareAll(statementEach, ctx); }));
    // Ten times the quickest of three line-per-statement timings, plus 50 ms for very small
    // timings. For example, 0.02 s each gives a bound of 0.25 s.
    const double bound = 10 * each + 0.05;
    double one = 0;
    // A busy machine may slow one measurement down; the quickest of three counts.
    for (int run = 0; run < 3 && (run == 0 || one > bound); ++run) {
        const double taken = seconds(
            [&] { EXPECT_EQ(prepareStatement(oneStatement, 0, ctx).lastLine, kLines - 1); });
        one = run == 0 ? taken : std::min(one, taken);
    }
    EXPECT_LT(one, bound) << "one statement: " << one << " s, one statement a line: " << each
                          << " s";
}

TEST(Preparation, MissingTerminatorNamesTheStatementsFirstLine) {
    const QStringList lines = {"A;", "", "CREATE TABLE T (", "A INTEGER)"};
    try {
        // Preparation starts at the blank index 1; the statement's text begins at index 2, and the
        // error's first argument is "2".
        prepareStatement(lines, 1, onKind(0));
        FAIL() << "expected an unterminated statement";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::UnterminatedStatement);
        EXPECT_EQ(e.arg(0), "2");
        EXPECT_EQ(userMessage(e, texts::userTexts(Language::Portuguese)),
                  texts::missingTerminatorMessage(texts::userTexts(Language::Portuguese), 2));
    }
    EXPECT_THROW(prepareStatement({"X"}, 0, onKind(0)), Error);
    // A single line without ';' and an empty list both throw.
    EXPECT_THROW(prepareStatement({}, 0, onKind(0)), Error);
}

TEST(Preparation, CursorWalksTheStatementsAndStaysBeforeAnUnterminatedOne) {
    StatementCursor cursor({"A;", "", "B", "C;", "D"}, onKind(0));
    EXPECT_EQ(cursor.next().text, "A;");
    EXPECT_EQ(cursor.position(), 1);
    const PreparedStatement second = cursor.next();
    // The blank line is absorbed; textLine 2 is where the statement's text starts, and the cursor
    // moves to 4.
    EXPECT_EQ(second.text, "B C;");
    EXPECT_EQ(second.textLine, 2);
    EXPECT_EQ(cursor.position(), 4);
    EXPECT_FALSE(cursor.atEnd());
    // A failed next() leaves the position unchanged, so the unterminated statement can be reported
    // from where it begins.
    EXPECT_THROW(cursor.next(), Error);
    EXPECT_EQ(cursor.position(), 4);
    // prepareScript returns only the one finished statement for this script and does not throw for
    // the unterminated "D".
    EXPECT_EQ(prepareScript({"A;", "D"}, onKind(0)).size(), 1);
}

TEST(Preparation, Directives) {
    struct Case {
        QString statement;
        QList<Directive> which;
        QString value;
    };
    // Directive names match regardless of case and anywhere in the statement, even inside a
    // literal. The value runs from the first '=' up to the terminator, with leading blanks kept.
    const Case cases[] = {
        {"vERSAObanco=7.01;", {Directive::DatabaseVersion}, "7.01"},
        {"VERSAOBANCO= 7.01;", {Directive::DatabaseVersion}, " 7.01"},
        {"//VERSAO_ATUALIZACAO=5.18T;", {Directive::UpdateVersion}, "5.18T"},
        {"MAXIMOREGISTROS=abc;", {Directive::RowLimit}, "abc"},
        // The value starts after the statement's first '='; several directives may hit.
        {"X=1 VERSAOBANCO=2 MAXIMOREGISTROS=3;",
         {Directive::DatabaseVersion, Directive::RowLimit},
         "1 VERSAOBANCO=2 MAXIMOREGISTROS=3"},
        {"INSERT INTO T VALUES ('DATAVALIDADE=1');", {Directive::ExpiryDate}, "1')"},
        {"CREATE TABLE T (A INTEGER);", {}, ""},
    };
    for (const Case& c : cases) {
        const auto st = prepareStatement({c.statement}, 0, onKind(0));
        QList<Directive> got;
        for (const auto& d : st.directives) got << d.which;
        EXPECT_EQ(got, c.which) << c.statement.toStdString();
        if (!st.directives.isEmpty()) {
            EXPECT_EQ(st.directives[0].value, c.value) << c.statement.toStdString();
        }
    }
}

TEST(Preparation, CaseRule) {
    struct Case {
        QString statement;
        QString text;
    };
    // The cases show CREATE TABLE upper-cased, with 'ç' inside its literal unchanged, while the
    // INSERT and this ALTER TABLE keep their case.
    const Case cases[] = {
        {"create table t (a integer);", "CREATE TABLE T (A INTEGER);"},
        {"insert into t values ('abc');", "insert into t values ('abc');"},
        {QString::fromUtf8("create table t (c char(1) default 'ç');"),
         QString::fromUtf8("CREATE TABLE T (C CHAR(1) DEFAULT 'ç');")},
        {"alter table t add constraint fk foreign key (a) references u on delete cascade;",
         "alter table t add constraint fk foreign key (a) references u on delete cascade;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prepareStatement({c.statement}, 0, onKind(0)).text, c.text);
}

TEST(Preparation, DialectSelection) {
    struct Case {
        QString tags;
        bool interbase, oracle10, oracle11, oracle12, oracle19, db2, sqlServer;
    };
    // Tags combine in these ways: {ORACLE11}{ORACLE12} selects all Oracle versions,
    // {ORACLE}{ORACLE12} narrows to 12 and later, and {ORACLE}{SQLSERVER} selects nothing.
    const Case cases[] = {
        {"", true, true, true, true, true, true, true},
        {"{INTERBASE}", true, false, false, false, false, false, false},
        {"{ORACLE}", false, true, true, true, true, false, false},
        {"{ORACLE11}", false, true, true, false, false, false, false},
        {"{ORACLE12}", false, false, false, true, true, false, false},
        {"{ORACLE11}{ORACLE12}", false, true, true, true, true, false, false},
        {"{ORACLE}{ORACLE12}", false, false, false, true, true, false, false},
        {"{DB2}", false, false, false, false, false, true, false},
        {"{SQLSERVER}", false, false, false, false, false, false, true},
        {"{ORACLE}{SQLSERVER}", false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const QStringList line = {"{GUID_X}" + c.tags + "DROP INDEX I;"};
        auto runs = [&](int kind, double v = 0) {
            return prepareStatement(line, 0, onKind(kind, v)).selected;
        };
        EXPECT_EQ(runs(0), c.interbase) << c.tags.toStdString();
        EXPECT_EQ(runs(1, 10), c.oracle10) << c.tags.toStdString();
        EXPECT_EQ(runs(1, 11), c.oracle11) << c.tags.toStdString();
        EXPECT_EQ(runs(1, 12), c.oracle12) << c.tags.toStdString();
        EXPECT_EQ(runs(1, 19), c.oracle19) << c.tags.toStdString();
        EXPECT_EQ(runs(2), c.db2) << c.tags.toStdString();
        EXPECT_EQ(runs(3), c.sqlServer) << c.tags.toStdString();
    }
    // The version tolerance around 12.
    auto o = [](double v, const QString& tag) {
        return prepareStatement({tag + "X;"}, 0, onKind(1, v)).selected;
    };
    // 11.996 already counts as 12 and 11.99 does not, so the boundary lies between them.
    EXPECT_TRUE(o(11.996, "{ORACLE12}"));
    EXPECT_FALSE(o(11.996, "{ORACLE11}"));
    EXPECT_FALSE(o(11.99, "{ORACLE12}"));
    EXPECT_TRUE(o(11.99, "{ORACLE11}"));
    // Only a tag's first occurrence goes.
    EXPECT_EQ(prepareStatement({"{DB2}X {DB2};"}, 0, onKind(2)).text, "X {DB2};");
}

TEST(Preparation, ToleranceKeyword) {
    const QString guid = "{GUID_0A1B2C3D-0002-4000-8000-00000000A002}";
    struct Case {
        QString statement;
        bool reportTolerated;
        bool failureReported;
        QString text;
    };
    // A TRY at position 62 of the text, counted after the tags are removed, is taken. With 61 A's
    // the word starts at position 62; with 62 A's it starts at 63 and stays. Upper-casing happens
    // first, so "try" is found too. ENTRY_ID loses its three letters and becomes EN_ID.
    const Case cases[] = {
        {guid + "TRY DROP INDEX I;", false, false, "DROP INDEX I;"},
        {guid + "TRY DROP INDEX I;", true, true, "DROP INDEX I;"},
        {guid + "{SQLSERVER}TRY DROP INDEX I;", false, false,
         "DROP INDEX I;"},  // counted without tags
        {"{GUID_X}TRY ALTER TABLE ABC_PARAM ADD XENTRY_URL VARCHAR2(100);", false, true,
         "TRY ALTER TABLE ABC_PARAM ADD XENTRY_URL VARCHAR2(100);"},
        {"ALTER TABLE T ADD COUNTRY_CODE INTEGER; TRY", false, true,
         "ALTER TABLE T ADD COUNTRY_CODE INTEGER; TRY"},
        // A longer word inside the first 62 characters loses its three letters.
        {"ALTER TABLE T ADD ENTRY_ID INTEGER;", false, false, "ALTER TABLE T ADD EN_ID INTEGER;"},
        // Position 62 still counts, 63 does not.
        {QString(61, 'A') + "TRY;", false, false, QString(61, 'A') + ";"},
        {QString(62, 'A') + "TRY;", false, true, QString(62, 'A') + "TRY;"},
        {"try drop index i;", false, false, "DROP INDEX I;"},  // upper-cased first
    };
    for (const Case& c : cases) {
        const auto st = prepareStatement({c.statement}, 0, onKind(3, 0, c.reportTolerated));
        EXPECT_EQ(st.failureReported, c.failureReported) << c.statement.toStdString();
        EXPECT_EQ(st.text, c.text) << c.statement.toStdString();
    }
}

// The rule takes "TRY" from a longer word all the same; the statement tells which word.
TEST(Preparation, ToleranceTakenFromAWordIsReported) {
    const QString guid = "{GUID_0A1B2C3D-0002-4000-8000-00000000A002}";
    struct Case {
        QString statement;
        QString word;  // empty: a "TRY" of its own, or none removed
    };
    // toleranceWord names the longer word TRY was taken from, and is the same whether or not
    // tolerated failures are reported. A TRY touched only by a brace or parentheses counts as a
    // word of its own.
    const Case cases[] = {
        {guid + "TRY DROP INDEX I;", ""},
        {guid + "{ORACLE}{SQLSERVER}TRY DROP INDEX I;", ""},  // the tags' brace touches it
        {"(TRY) DROP INDEX I;", ""},
        {"UPDATE CLIENTE SET COUNTRY = 'BR';", "COUNTRY"},
        {"ALTER TABLE T ADD ENTRY_ID INTEGER;", "ENTRY_ID"},
        {guid + "TRY_DROP;", "TRY_DROP"},
        {"UPDATE T SET A = 1 WHERE B = TRY2;", "TRY2"},
        {"UPDATE T SET ÉTRY = 1;", "ÉTRY"},
        {"UPDATE CLIENTE SET COUNTRY_CODE = 1;", ""},  // an exception: nothing removed
        {QString(62, 'A') + "TRY;", ""},               // too far: nothing removed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        for (const bool reportTolerated : {false, true}) {
            const auto st = prepareStatement({c.statement}, 0, onKind(3, 0, reportTolerated));
            EXPECT_EQ(st.toleranceWord, c.word);
        }
    }
}

TEST(Preparation, GuidMarkerAndComments) {
    struct Case {
        QString statement;
        QString guid;
        QString text;
        bool comment;
    };
    // An empty "{GUID_}" leaves no GUID and stays in the text. "//" inside a literal does not make
    // a comment. The SQL Server-tagged case is prepared on kind 0 and checks only the GUID and
    // comment flags.
    const Case cases[] = {
        {"{GUID_ABC}UPDATE T SET A = 1;", "ABC", "UPDATE T SET A = 1;", false},
        {"{GUID_X}//UPDATE T SET A = 1;", "X", "//UPDATE T SET A = 1;", true},
        {"//;", "", "//;", true},
        {"INSERT INTO T VALUES ('http://x');", "", "INSERT INTO T VALUES ('http://x');", false},
        {"{GUID_X}{SQLSERVER}TRY;", "X", ";", false},
        {"{GUID_}X;", "", "X;", false},  // empty GUID: marker stays unmatched
    };
    for (const Case& c : cases) {
        const auto st = prepareStatement({c.statement}, 0, onKind(0));
        EXPECT_EQ(st.guid, c.guid) << c.statement.toStdString();
        EXPECT_EQ(st.comment, c.comment) << c.statement.toStdString();
    }
}

TEST(Preparation, OracleTerminatorAndControlStatements) {
    struct Case {
        QString statement;
        QString text;
    };
    // On Oracle the terminator removed is the first ';' outside ';', not necessarily the last
    // character: "X; Y;" loses its first ';' and keeps the second.
    const Case cases[] = {
        {"INSERT INTO T VALUES (';', 'x');", "INSERT INTO T VALUES (';', 'x')"},
        {"X; Y;", "X Y;"},
        {"{PROCEDURE}BEGIN NULL# END;", "{PROCEDURE}BEGIN NULL; END;"},
        {"FECHA;", "FECHA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prepareStatement({c.statement}, 0, onKind(1)).text, c.text);
}
