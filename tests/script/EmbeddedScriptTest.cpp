/*
 * Checks the update script built into the program. qv::scriptSlots gives 99 slot texts and
 * qv::embeddedScriptLines turns them into command lines. The statements helper walks those lines
 * through qv::prepareStatement for one database kind. The tests pin the header lines, each
 * system's closing version update, the GUID rules and counts per statement, and the tables that
 * the baseline script creates.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "common/QtPrinters.h"
#include "runner/Preparation.h"
#include "script/Scripts.h"

namespace {

// Built on the first call and shared by every test after that, so the large script is split into
// lines only once.
const QStringList& comandos() {
    static const QStringList list = qv::embeddedScriptLines();
    return list;
}

// Every statement of a command list, prepared for one system.
QList<qv::PreparedStatement> statements(const QStringList& lines, int bancoDados) {
    QList<qv::PreparedStatement> out;
    qv::PreparationContext ctx;
    ctx.kind = static_cast<qv::DatabaseKind>(bancoDados);
    ctx.oracleVersion = 19;
    // The loop header has no increment: each prepared statement reports its lastLine and the next
    // one starts just after it, so a statement spread over several lines is taken in one step.
    // This relies on lastLine never being below i.
    for (int i = 0; i < lines.size();) {
        out.append(qv::prepareStatement(lines, i, ctx));
        i = out.last().lastLine + 1;
    }
    return out;
}

TEST(EmbeddedScript, SlotsAreFilledInOrderAndLaterOnesStayEmpty) {
    const QStringList slotTexts = qv::scriptSlots();
    ASSERT_EQ(slotTexts.size(), 99);
    qsizetype filled = 0;
    while (filled < slotTexts.size() && !slotTexts.at(filled).isEmpty()) ++filled;
    EXPECT_GT(filled, 1);
    for (qsizetype i = filled; i < slotTexts.size(); ++i)
        EXPECT_TRUE(slotTexts.at(i).isEmpty()) << i;
    // No filled slot may hold a NUL code unit.
    for (qsizetype i = 0; i < filled; ++i) EXPECT_FALSE(slotTexts.at(i).contains(QChar(0)));
}

TEST(EmbeddedScript, OpensWithTheHeaderAndTheVersionInProgress) {
    const QStringList& c = comandos();
    ASSERT_GT(c.size(), 5);
    EXPECT_EQ(c.mid(0, 4), QStringList({"//VERSAO_ATUALIZACAO=5.18;", "MAXIMOREGISTROS=0;",
                                        "VERSAOBANCO=5.17;", "RELEASEBANCO=0;"}));
    EXPECT_TRUE(c.at(4).startsWith("{GUID_"));
    EXPECT_TRUE(c.at(4).endsWith("}UPDATE GER_DBVERSAO SET VERSAO = '5.18X', RELEASE_BANCO = 0;"));
    // The exact line count pins the script, so any edit to it must update this number and the
    // statement count further down.
    EXPECT_EQ(c.size(), 5351);
}

TEST(EmbeddedScript, EndsWithTheQueuedTaskAndTheVersionForEverySystem) {
    const QStringList& c = comandos();
    ASSERT_GT(c.size(), 8);
    // The last four lines hold one version update per system, in the order of `tags`.
    const QStringList tail = c.mid(c.size() - 4);
    const QStringList tags = {"{ORACLE}", "{SQLSERVER}", "{INTERBASE}", "{DB2}"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(tail.at(i).startsWith(tags.at(i) + "UPDATE GER_DBVERSAO SET VERSAO = '5.18', "
                                                       "DTA_VIRADA_VERSAO = "))
            << tail.at(i).toStdString();
        EXPECT_TRUE(tail.at(i).endsWith("RELEASE_BANCO = 0;"));
    }
    // Each system's queued-task line sits in the last eight lines: Oracle's is eighth from the end
    // and SQL Server's sixth.
    const QString oracleTask = c.at(c.size() - 8), sqlServerTask = c.at(c.size() - 6);
    EXPECT_TRUE(oracleTask.contains("}{ORACLE}TRY INSERT INTO GER_SQL_AEXECUTAR"))
        << oracleTask.toStdString();
    EXPECT_TRUE(sqlServerTask.contains("}{SQLSERVER}TRY INSERT INTO GER_SQL_AEXECUTAR"));
}

TEST(EmbeddedScript, EveryStatementEndsAndCarriesADistinctUpperCaseGuid) {
    const auto all = statements(comandos(), 1);
    QSet<QString> guids;
    int withoutGuid = 0, tolerated = 0;
    for (const auto& s : all) {
        EXPECT_TRUE(comandos().at(s.lastLine).endsWith(';')) << s.lastLine;
        if (s.guid.isEmpty()) {
            ++withoutGuid;
            continue;
        }
        // 36 is the length of a GUID written with hyphens.
        EXPECT_EQ(s.guid.size(), 36) << s.guid.toStdString();
        EXPECT_EQ(s.guid, s.guid.toUpper());
        EXPECT_FALSE(guids.contains(s.guid)) << s.guid.toStdString();
        guids.insert(s.guid);
        // Counts the GUID-carrying statements whose failure is not reported.
        tolerated += !s.failureReported;
    }
    EXPECT_EQ(withoutGuid, 8);  // four directives and the four final version updates
    EXPECT_EQ(tolerated, 18);
    EXPECT_EQ(all.size(), 2613);
}

// Each system's last statement sets the version, so none stays at "5.18X".
TEST(EmbeddedScript, EverySystemEndsAtTheNewVersion) {
    // Kinds 0 to 3 are cast to qv::DatabaseKind by the statements helper.
    for (int kind = 0; kind <= 3; ++kind) {
        const auto all = statements(comandos(), kind);
        QString last;
        for (const auto& s : all)
            if (s.taken()) last = s.text;
        EXPECT_TRUE(last.startsWith("UPDATE GER_DBVERSAO SET VERSAO = '5.18'"))
            << kind << last.toStdString();
    }
}

TEST(BaselineScript, CreatesTheVersionTableAndTheLedgerAndSetsTheOldVersion) {
    const QStringList lines = qv::baselineScriptLines();
    ASSERT_FALSE(lines.isEmpty());
    for (int kind = 0; kind <= 3; ++kind) {
        const auto all = statements(lines, kind);
        QStringList taken;
        for (const auto& s : all)
            if (s.taken()) taken.append(s.text);
        ASSERT_FALSE(taken.isEmpty());
        EXPECT_TRUE(taken.first().startsWith("CREATE TABLE GER_DBVERSAO ("));
        EXPECT_TRUE(taken.filter("CREATE TABLE GER_SQL_EXECUTADO (").size() == 1);
        EXPECT_TRUE(taken.filter("CREATE TABLE GER_SQL_AEXECUTAR (").size() == 1);
        EXPECT_TRUE(taken.last().startsWith("INSERT INTO GER_DBVERSAO")) << kind;
        EXPECT_TRUE(taken.last().contains("VALUES ('5.17', 0,"));
    }
}

}  // namespace
