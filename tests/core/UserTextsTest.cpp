// The text catalogue: its argument formatting, and what each language gives.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "core/texts/UserTexts.h"

using namespace qv;
using namespace qv::texts;

TEST(UserTexts, FormatMessageFillsEachPlaceholderInTurn) {
    EXPECT_EQ(formatMessage("[%s] e [%s]", {"5.16", "5.17"}), "[5.16] e [5.17]");
    EXPECT_EQ(formatMessage("[%s] e [%s]", {"5.16"}), "[5.16] e [%s]");
    EXPECT_EQ(formatMessage("50%% [%s]", {"%s"}), "50%% [%s]");
}

TEST(UserTexts, EachLanguageWordsItsTextsAndTheEndMessageNamesTheLog) {
    const QString log = QStringLiteral("LogExecucao_20240305140709042.txt");
    for (Language language : {Language::Portuguese, Language::Spanish}) {
        const UserTexts& t = userTexts(language);
        EXPECT_FALSE(t.testVersionQuestion.isEmpty());
        EXPECT_EQ(t.scriptExpired.count("%s"), 1);
        EXPECT_EQ(t.wrongDatabaseVersion.count("%s"), 2);
        EXPECT_TRUE(routineNotAvailableMessage(t, "X").contains("X"));
    }
    EXPECT_EQ(runFinishedMessage(userTexts(Language::Portuguese), log),
              "SQL Finalizado. Veja Arquivo de LOG - LogExecucao_20240305140709042.txt");
    EXPECT_EQ(runFinishedMessage(userTexts(Language::Spanish), log),
              "SQL Finalizado. Vea el fichero de LOG - LogExecucao_20240305140709042.txt");
}

// A language without texts leaves the window's messages empty and keeps the runner's
// Portuguese fall-backs and the English one of the missing terminator.
TEST(UserTexts, ALanguageWithoutTextsKeepsTheFallBacks) {
    const UserTexts& other = userTexts(static_cast<Language>(3));
    const UserTexts& portuguese = userTexts(Language::Portuguese);
    EXPECT_EQ(runFinishedMessage(other, "LogExecucao_1.txt"), "");
    EXPECT_EQ(other.errorLabel, "");
    EXPECT_EQ(other.windowTitle, portuguese.windowTitle);
    EXPECT_EQ(other.runInterrupted, portuguese.runInterrupted);
    EXPECT_EQ(limitRolledBackLine(other, 5), limitRolledBackLine(portuguese, 5));
    EXPECT_EQ(missingTerminatorMessage(other, 4),
              "The statement that begins at line 4 has no terminating ';'.");
}
