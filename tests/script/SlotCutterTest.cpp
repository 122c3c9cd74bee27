/*
 * Tests cutIntoPieces, which splits a script into pieces under three limits, and utf16Literal. As
 * the cases use it, CutOptions is lines per piece, characters per piece, then the most pieces
 * allowed. Cuts fall at line breaks. A cut is moved back when trimming the piece edges would drop
 * blanks, and the cut is refused with a message when it cannot be moved. The last test shows that
 * rejoining the pieces gives the same command list however the script was cut.
 */
#include <gtest/gtest.h>

#include "SlotCutter.h"
#include "common/QtPrinters.h"
#include "core/Text.h"
#include "script/Scripts.h"

namespace {

using qv::slotcut::cutIntoPieces;
using qv::slotcut::CutOptions;

QString numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines.append(QStringLiteral("  LINE %1;").arg(i));
    // Joined with CRLF and ended with a break, the way the script files are written.
    return lines.join("\r\n") + "\r\n";
}

TEST(SlotCutter, CutsAtLineBreaksWithinTheLimits) {
    const auto cut = cutIntoPieces(numberedLines(10), CutOptions{4, 1000, 99});
    ASSERT_TRUE(cut.ok()) << cut.error.toStdString();
    ASSERT_EQ(cut.pieces.size(), 3);
    EXPECT_EQ(cut.pieces.at(0), "  LINE 1;\r\n  LINE 2;\r\n  LINE 3;\r\n  LINE 4;");
    EXPECT_EQ(cut.pieces.at(2), "  LINE 9;\r\n  LINE 10;");
}

TEST(SlotCutter, MovesACutBackToWhereTrimmingLosesNothing) {
    // At two lines a piece the first cut would fall after "B (", and the next piece would start
    // with the blanks before "C);", which trimming would lose. The cut therefore moves back to
    // after "A;", and "B (" stays with its continuation.
    const auto cut = cutIntoPieces("A;\r\nB (\r\n  C);\r\nD;", CutOptions{2, 1000, 99});
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut.pieces, QStringList({"A;", "B (\r\n  C);", "D;"}));
    // Inside a literal too, when there is a clean break to go back to.
    const auto lit =
        cutIntoPieces("X;\r\nINSERT INTO T VALUES ('a\r\n   b');", CutOptions{2, 1000, 99});
    ASSERT_TRUE(lit.ok());
    EXPECT_EQ(lit.pieces, QStringList({"X;", "INSERT INTO T VALUES ('a\r\n   b');"}));
}

TEST(SlotCutter, CharacterLimitCountsTheBreaks) {
    // "ab" + CRLF + "cd" is 6 code units: a limit of 5 keeps them apart.
    EXPECT_EQ(cutIntoPieces("ab\r\ncd", CutOptions{100, 6, 99}).pieces.size(), 1);
    EXPECT_EQ(cutIntoPieces("ab\r\ncd", CutOptions{100, 5, 99}).pieces.size(), 2);
}

// One refused cut: `name` names the generated test and is what PrintTo shows.
struct FailureCase {
    const char* name;
    QString script;
    CutOptions options;
    const char* message;  // a part of the error
};

// Makes gtest print the case's name in place of the struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SlotCutterFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SlotCutterFailure, RefusesWithAClearMessage) {
    const auto& c = GetParam();
    const auto cut = cutIntoPieces(c.script, c.options);
    EXPECT_FALSE(cut.ok());
    EXPECT_TRUE(cut.error.contains(QString::fromUtf8(c.message))) << cut.error.toStdString();
    EXPECT_TRUE(cut.pieces.isEmpty() || !cut.ok());
}

// Cases in order: 100 one-line pieces exceed 99 slots; a 50-character line cannot fit a
// 20-character piece; a cut before "   indented" would begin inside the open literal; and "first
// " would end a piece inside the literal with blanks that trimming drops.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotCutterFailure,
    ::testing::Values(
        FailureCase{"MoreThan99Pieces", numberedLines(100), CutOptions{1, 1000, 99},
                    "needs 100 pieces"},
        FailureCase{"LineLongerThanASlot", "short\r\n" + QString(50, 'x'), CutOptions{10, 20, 99},
                    "line 2 has 50 characters"},
        FailureCase{"PieceWouldBeginInsideLiteral",
                    "INSERT INTO T VALUES ('first\r\n   indented');", CutOptions{1, 1000, 99},
                    "begin inside a quoted literal at line 2"},
        FailureCase{"PieceWouldEndInsideLiteral", "INSERT INTO T VALUES ('first   \r\nnext');",
                    CutOptions{1, 1000, 99}, "end inside a quoted literal at line 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The literal's cut edges have no blanks, so trimming loses nothing and the cut is allowed.
TEST(SlotCutter, ACutInsideALiteralWithoutBlanksIsHarmless) {
    const auto cut =
        cutIntoPieces("INSERT INTO T VALUES ('first\r\nnext');\r\nX;", CutOptions{1, 1000, 99});
    EXPECT_TRUE(cut.ok());
    // A doubled quote does not open a literal.
    EXPECT_TRUE(cutIntoPieces("VALUES ('D''Oeste');\r\n  X;", CutOptions{1, 1000, 99}).ok());
}

TEST(SlotCutter, LiteralSpellsEveryCodeUnitBack) {
    const QString text =
        QString::fromUtf8("a\"b\\c\r\nç – \x01\x7f") + QChar(0x0085) + QString::fromUtf8("😀?");
    const QString lit = qv::slotcut::utf16Literal(text);
    EXPECT_TRUE(lit.startsWith("u\""));
    EXPECT_TRUE(lit.contains("\\u00e7")) << lit.toStdString();
    EXPECT_TRUE(lit.contains("\\u2013"));
    EXPECT_TRUE(lit.contains("\\001"));
    EXPECT_TRUE(lit.contains("\\177"));
    EXPECT_TRUE(lit.contains("\\205"));
    EXPECT_TRUE(lit.contains("\\U0001f600"));
    EXPECT_TRUE(lit.contains("a\\\"b\\\\c\\r\\n\"\n    u\""));
}

// The same script cut into one slot or into many gives the same command list.
TEST(SlotCutter, OneSlotOrManyGiveTheSameCommandList) {
    const QStringList embedded = qv::embeddedScriptLines();
    const QString script = embedded.join("\r\n") + "\r\n";
    // Limits of 1 << 30 let the whole script fit in one piece, which serves as the reference.
    const auto whole = cutIntoPieces(script, CutOptions{1 << 30, 1 << 30, 99});
    ASSERT_TRUE(whole.ok());
    ASSERT_EQ(whole.pieces.size(), 1);
    for (int lines : {800, 300, 57}) {
        const auto many = cutIntoPieces(script, CutOptions{lines, 1 << 30, 99});
        ASSERT_TRUE(many.ok()) << many.error.toStdString();
        EXPECT_GT(many.pieces.size(), 1);
        // Rejoining the pieces through embeddedScriptLines must not depend on where the cuts fell.
        EXPECT_EQ(qv::embeddedScriptLines(many.pieces), qv::embeddedScriptLines(whole.pieces))
            << lines;
    }
    EXPECT_EQ(qv::embeddedScriptLines(whole.pieces), embedded);
}

}  // namespace
