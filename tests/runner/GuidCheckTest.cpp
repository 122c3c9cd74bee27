// GUIDs the ledger cannot record faithfully, found in the statements a run takes.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "runner/GuidCheck.h"

using namespace qv;

namespace {

const QString kGuid = QStringLiteral("0A1B2C3D-0001-4000-8000-00000000A001");  // 36 characters
// One character past kGuid's 36, so 37: reported as "long" at the usual width, and as "beyond" a
// ledger column of 36 or 32.
const QString kLongGuid = kGuid + QStringLiteral("7");

// Only the kind and the Oracle version are set; the int is cast straight to DatabaseKind so each
// case can name its kind by number.
PreparationContext onKind(int kind, double oracleVersion = 19.0) {
    PreparationContext ctx;
    ctx.kind = static_cast<DatabaseKind>(kind);
    ctx.oracleVersion = oracleVersion;
    return ctx;
}

// One warning as "kind GUID lines".
QString summary(const GuidWarning& w) {
    QStringList lines;
    for (int line : w.lines) lines << QString::number(line);
    // Any kind other than TooLong and BeyondLedger prints as "repeated", so a third kind added
    // later would read as a repeat here.
    const char* kind = w.kind == GuidWarning::Kind::TooLong        ? "long"
                       : w.kind == GuidWarning::Kind::BeyondLedger ? "beyond"
                                                                   : "repeated";
    return QStringLiteral("%1 %2 %3").arg(kind, w.guid, lines.join(','));
}

}  // namespace

TEST(GuidCheck, WarnsOfGuidsTooLongOrOnTwoStatementsTakenTogether) {
    struct Case {
        const char* name;
        QStringList script;
        PreparationContext ctx;
        QStringList warnings;
    };
    const Case cases[] = {
        {"distinct GUIDs of 36 characters",
         {"{GUID_" + kGuid + "}A;", "{GUID_" + kGuid.left(35) + "2}B;", "C;"},
         onKind(0),
         {}},
        {"a GUID one character too long",
         {"A;", "{GUID_" + kLongGuid + "}TRY B;"},
         onKind(0),
         {"long " + kLongGuid + " 2"}},
        {"one GUID on three statements, named by the line of the marker",
         {"{GUID_X}A;", "", "  ", "{GUID_X}CREATE TABLE T (", "A INTEGER);", "{GUID_Y}B;",
          "{GUID_X}C;"},
         onKind(0),
         {"repeated X 1,4,7"}},
        {"both at once, in the order of the lines",
         {"{GUID_Y}A;", "{GUID_" + kLongGuid + "}B;", "{GUID_Y}C;"},
         onKind(0),
         {"repeated Y 1,3", "long " + kLongGuid + " 2"}},
        {"one GUID for the statement of each system",
         {"{GUID_X}{ORACLE}A;", "{GUID_X}{SQLSERVER}A;", "{GUID_X}{INTERBASE}A;"},
         onKind(0),
         {}},
        {"the same on SQL Server",
         {"{GUID_X}{ORACLE}A;", "{GUID_X}A;", "{GUID_X}{SQLSERVER}A;"},
         onKind(3),
         {"repeated X 2,3"}},
        {"one GUID for each Oracle version",
         {"{GUID_X}{ORACLE11}A;", "{GUID_X}{ORACLE12}A;"},
         onKind(1, 19.0),
         {}},
        {"a comment records nothing",
         {"{GUID_X}A;", "{GUID_X}//A;", "{GUID_X}{DB2}A;"},
         onKind(0),
         {}},
        {"statements before a missing terminator",
         {"{GUID_X}A;", "{GUID_X}B;", "{GUID_X}C"},
         onKind(2),
         {"repeated X 1,2"}},
    };
    for (const Case& c : cases) {
        // Names the failing case in gtest's output, since every case shares this one test.
        SCOPED_TRACE(c.name);
        QStringList found;
        // No width is passed here, so GUIDs are measured against the usual 36 characters.
        for (const GuidWarning& w : unrecordableGuids(prepareScript(c.script, c.ctx)))
            found << summary(w);
        // QStringList equality checks order too, so this also pins the order of the warnings.
        EXPECT_EQ(found, c.warnings);
    }
}

TEST(GuidCheck, WarningNamesTheLinesAndTheGuid) {
    const auto warnings = unrecordableGuids(
        prepareScript({"{GUID_X}A;", "{GUID_X}B;", "{GUID_" + kLongGuid + "}C;"}, onKind(0)));
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(guidWarningText(warnings[0]).startsWith("lines 1, 2: GUID X is on more than one"));
    EXPECT_TRUE(
        guidWarningText(warnings[1])
            .startsWith("line 3: GUID " + kLongGuid + " has 37 characters, more than the 36"));
    // A marker without its closing brace takes the statement as its GUID: shown cut short.
    const auto runaway =
        unrecordableGuids(prepareScript({"{GUID_" + QString(500, 'A') + " B C D}E;"}, onKind(0)));
    // The GUID runs 500 A's plus " B C D" and never closes, yet only one warning results.
    ASSERT_EQ(runaway.size(), 1);
    // The text has to stay under 300 characters even though the GUID it names is over 500.
    EXPECT_LT(guidWarningText(runaway[0]).size(), 300);
}

// Measured against the connected ledger's GUID_SQL: one warning names the longest GUID that does
// not fit and counts the statements whose GUIDs do not; the usual width no longer matters.
TEST(GuidCheck, WarnsOnceOfGuidsBeyondTheLedgersWidth) {
    struct Case {
        const char* name;
        // std::nullopt stands for a ledger whose column width is unknown.
        std::optional<int> width;
        QStringList warnings;
        int count;  // of the statements beyond it
    };
    const QStringList script{"{GUID_" + kGuid + "}A;", "{GUID_X}B;", "{GUID_X}C;",
                             "{GUID_" + kLongGuid + "}D;", "{GUID_" + kLongGuid + "7}{ORACLE}E;"};
    const Case cases[] = {
        {"unknown width: the usual one",
         std::nullopt,
         {"repeated X 2,3", "long " + kLongGuid + " 4"},
         0},
        {"wide enough for all", 40, {"repeated X 2,3"}, 0},
        {"narrower than the longest only", 36, {"repeated X 2,3", "beyond " + kLongGuid + " 4"}, 1},
        {"narrower than the usual GUID", 32, {"repeated X 2,3", "beyond " + kLongGuid + " 4"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<PreparedStatement> statements = prepareScript(script, onKind(0));
        QStringList found;
        for (const GuidWarning& w : unrecordableGuids(statements, c.width)) found << summary(w);
        EXPECT_EQ(found, c.warnings);
        // An empty result means no GUID exceeds the width, which is counted as 0 to match the
        // cases.
        const auto beyond = guidsBeyondLedger(statements, c.width);
        EXPECT_EQ(beyond ? beyond->count : 0, c.count);
    }
    const auto narrow = guidsBeyondLedger(prepareScript(script, onKind(0)), 32);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(guidWarningText(*narrow),
              "line 4: GUID " + kLongGuid +
                  " has 37 characters, more than the 32 that GUID_SQL of the database's "
                  "GER_SQL_EXECUTADO holds (2 statements' GUIDs do not fit): they run but are "
                  "never recorded, so a later run reports their failures and 'run --resume' "
                  "refuses this database");
}
