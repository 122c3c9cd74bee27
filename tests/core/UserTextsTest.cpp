// The text catalogue: its argument formatting, and what each language gives.
#include <gtest/gtest.h>

#include <utility>

#include "common/QtPrinters.h"
#include "core/texts/UserTexts.h"

using namespace qv;
using namespace qv::texts;

// Each "%s" takes the next argument in order. When the arguments run out, the remaining
// placeholders stay as written: the second case has one argument and keeps the second "[%s]". In
// the third case the result equals the template, so "%%" stays as two characters and the argument
// "%s" ends up where the placeholder was.
TEST(UserTexts, FormatMessageFillsEachPlaceholderInTurn) {
    EXPECT_EQ(formatMessage("[%s] e [%s]", {"5.16", "5.17"}), "[5.16] e [5.17]");
    EXPECT_EQ(formatMessage("[%s] e [%s]", {"5.16"}), "[5.16] e [%s]");
    EXPECT_EQ(formatMessage("50%% [%s]", {"%s"}), "50%% [%s]");
}

// Both languages must have a test-version question, exactly one "%s" in scriptExpired and exactly
// two in wrongDatabaseVersion, because the message helpers fill these by position (current
// version, then expected version).
TEST(UserTexts, EachLanguageWordsItsTextsAndTheEndMessageNamesTheLog) {
    const QString log = QStringLiteral("LogExecucao_20240305140709042.txt");
    for (Language language : {Language::Portuguese, Language::Spanish}) {
        const UserTexts& t = userTexts(language);
        EXPECT_FALSE(t.testVersionQuestion.isEmpty());
        EXPECT_EQ(t.scriptExpired.count("%s"), 1);
        EXPECT_EQ(t.wrongDatabaseVersion.count("%s"), 2);
        // The routine name passed in must appear in the text in every language.
        EXPECT_TRUE(routineNotAvailableMessage(t, "X").contains("X"));
    }
    // Both languages end with " - " and the log file name; only the words before it differ.
    EXPECT_EQ(runFinishedMessage(userTexts(Language::Portuguese), log),
              "SQL Finalizado. Veja Arquivo de LOG - LogExecucao_20240305140709042.txt");
    EXPECT_EQ(runFinishedMessage(userTexts(Language::Spanish), log),
              "SQL Finalizado. Vea el fichero de LOG - LogExecucao_20240305140709042.txt");
}

// A language without texts leaves the window's messages empty and keeps the runner's
// Portuguese fall-backs and the English one of the missing terminator.
TEST(UserTexts, ALanguageWithoutTextsKeepsTheFallBacks) {
    // The value 3 is neither of the two languages used elsewhere, so it reaches whatever catalogue
    // userTexts gives for an unlisted value.
    const UserTexts& other = userTexts(static_cast<Language>(3));
    const UserTexts& portuguese = userTexts(Language::Portuguese);
    // Even with a log name given the result is empty, so the name is not appended to an empty
    // wording.
    EXPECT_EQ(runFinishedMessage(other, "LogExecucao_1.txt"), "");
    EXPECT_EQ(other.errorLabel, "");
    EXPECT_EQ(other.windowTitle, portuguese.windowTitle);
    EXPECT_EQ(other.runInterrupted, portuguese.runInterrupted);
    // The count 5 is compared through the helper, so both the wording and where the number lands
    // must match the Portuguese line.
    EXPECT_EQ(limitRolledBackLine(other, 5), limitRolledBackLine(portuguese, 5));
    // The exact English text, with the line number placed between fixed words.
    EXPECT_EQ(missingTerminatorMessage(other, 4),
              "The statement that begins at line 4 has no terminating ';'.");
}

// The words users and their support know; every other test reads them from the catalogue.
TEST(UserTexts, PortugueseWordsStayAsTheyAre) {
    const UserTexts& t = userTexts(Language::Portuguese);
    // Each pair is a catalogue field or helper result and its exact wording. Four labels joined
    // give "BaseDataComando:Erro:". The "%1" in statementsNotRecordedLine's last argument stays
    // literal, so arguments are not expanded again. The settingsFile texts are filled with
    // QString::arg rather than "%s". limitExceededLine and implicitCommitLine take no catalogue
    // and always give these Portuguese lines.
    const std::pair<QString, const char*> cases[] = {
        {t.updatingDatabase, "Atualizando Banco de Dados"},
        {t.runButton, "Executar"},
        {t.closeButton, "Fechar"},
        {wrongDatabaseVersionMessage(t, "5.16", "5.17"),
         "Versão do Banco de Dados Incorreta!\nVersão Atual do Banco [5.16] \nVersão esperada "
         "[5.17].\nProcesso será encerrado!"},
        {t.testVersionQuestion, "Esta é uma versão de teste do Script.\nDeseja continuar?"},
        {scriptExpiredMessage(t, "01/01/2020"),
         "Data de Validade do Script Expirada [01/01/2020].\nProcesso será encerrado."},
        {t.cannotOpenLog, "Não foi possível abrir o arquivo de LOG!"},
        {t.databaseLabel + t.dateLabel + t.statementLabel + t.errorLabel, "BaseDataComando:Erro:"},
        {routineNotAvailableMessage(t, "AjustaParametros"),
         "Rotina AjustaParametros não disponível."},
        {notAnIntegerMessage(t, "x", 3), "'x' não é um valor inteiro válido (comando da linha 3)"},
        {notADateMessage(t, "amanha", 1), "'amanha' não é uma data válida (comando da linha 1)"},
        {t.cannotWriteLog, "Não foi possível gravar o arquivo de LOG: "},
        {limitRolledBackLine(t, 500),
         "Foi realizado o rollback dos comandos executados desde MAXIMOREGISTROS=500."},
        {t.runInterrupted, "Execução interrompida pelo usuário."},
        {missingTerminatorMessage(t, 2), "O comando que começa na linha 2 não tem o ';' final."},
        {statementsNotRecordedLine(t, 3, 7, "G-1", "CHECK %1 failed"),
         "3 comando(s) executado(s) não puderam ser registrados em GER_SQL_EXECUTADO; o "
         "primeiro, na linha 7 (GUID: G-1): CHECK %1 failed"},
        {ledgerTooNarrowMessage(t, 32, 36, 5),
         "A coluna GUID_SQL de GER_SQL_EXECUTADO comporta 32 caracteres, menos que os 36 do GUID "
         "mais longo do script (linha 5): não é possível distinguir os comandos já executados dos "
         "pendentes, e a atualização não pode ser continuada."},
        {t.connectionLost, "A conexão com o Banco de Dados foi perdida: "},
        {t.connectionFailed, "Erro tentando conectar com o Banco de Dados"},
        {t.connectionAttempts, "Tentativas de conexão:"},
        {t.settingsFileIsFolder.arg("c.dat"), "\"c.dat\" é uma pasta, não um arquivo."},
        {t.settingsFileNamesNoDatabase.arg("c.dat"),
         "O arquivo \"c.dat\" não informa o banco de dados (DATABASE=)."},
        {t.settingsFileTooLarge.arg("c.dat"),
         "O arquivo \"c.dat\" tem mais de 1 MiB; não é um arquivo de configuração."},
        {t.settingsFileNotRegular.arg("c.dat"),
         "\"c.dat\" não é um arquivo comum; não é um arquivo de configuração."},
        {limitExceededLine(500, 501),
         "Limite máximo de registros afetados configurado [500] menor que o número real de "
         "registros afetados [501] na execução. Foi realizado o rollback dos comandos."},
        {implicitCommitLine(),
         "Limite máximo de registros afetados configurado, porém não foi possível realizar o "
         "rollback da transação, pois o commit foi realizado de forma implícita."},
    };
    // The expected literals hold accented characters in UTF-8, so they are decoded with fromUtf8
    // before comparing.
    for (const auto& [text, want] : cases) EXPECT_EQ(text, QString::fromUtf8(want));
}

// Every argument of the run lock's messages lands in each language's words.
TEST(UserTexts, RunLockMessagesNameTheHolderInEachLanguage) {
    // In both languages the timestamp must come out day/month/year with seconds, after a space and
    // followed by a period, as the checks below require.
    const QDateTime since(QDate(2024, 3, 5), QTime(14, 7, 9));
    for (Language language : {Language::Portuguese, Language::Spanish}) {
        const UserTexts& t = userTexts(language);
        for (const QString& message :
             {runLockHeldMessage(t, "estacao-7", 4242, "quorvane-cli", since)}) {
            // The host is followed by ", ", then the process number, the program in parentheses
            // and ", ", so each argument sits between fixed separators.
            EXPECT_TRUE(message.contains("estacao-7, ")) << message.toStdString();
            EXPECT_TRUE(message.contains(" 4242 (quorvane-cli), ")) << message.toStdString();
            EXPECT_TRUE(message.contains(" 05/03/2024 14:07:09.")) << message.toStdString();
            // No placeholder may be left unfilled.
            EXPECT_FALSE(message.contains('%')) << message.toStdString();
        }
        // An empty host, zero process number, empty program and null time give the separate
        // unnamed text rather than a message with blanks, and that text must exist in each
        // language.
        EXPECT_EQ(runLockHeldMessage(t, "", 0, "", {}), t.runLockHeldUnnamed);
        EXPECT_FALSE(t.runLockHeldUnnamed.isEmpty());
        // The line feed in the reason becomes a space, and the reason sits in parentheses, so the
        // message stays on one line.
        const QString unlocked = runLockUnavailableMessage(t, "no\npermission");
        EXPECT_TRUE(unlocked.contains("(no permission)")) << unlocked.toStdString();
        EXPECT_FALSE(unlocked.contains('\n'));
    }
}
