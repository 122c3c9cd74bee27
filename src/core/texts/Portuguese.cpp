/*
 * Builds the Portuguese text set and the Portuguese-only messages of a run: the affected-rows
 * limit, the confirmations some script versions ask for, the index probe failures and the
 * confirmation dialog's captions. The set is built once and returned by reference. fallbackTexts
 * copies its captions and most of the runner's texts from it, so changes here also show in the
 * fallback language. The helper functions build a fresh QString on each call.
 */
#include "core/texts/Languages.h"

namespace qv::texts {

const UserTexts& portugueseTexts() {
    // The fields follow the declaration order that designated initialisers require.
    // wrongDatabaseVersion and scriptExpired hold "%s" rather than "%1", and fillArguments treats
    // only '%' followed by a digit as a placeholder, so it leaves them as written.
    static const UserTexts texts{
        .updatingDatabase = QStringLiteral("Atualizando Banco de Dados"),
        .runButton = QStringLiteral("Executar"),
        .closeButton = QStringLiteral("Fechar"),
        .windowTitle = QStringLiteral("Quorvane"),

        .wrongDatabaseVersion = QStringLiteral(
            "Versão do Banco de Dados Incorreta!\nVersão Atual do Banco [%s] \nVersão esperada "
            "[%s].\nProcesso será encerrado!"),
        .testVersionQuestion =
            QStringLiteral("Esta é uma versão de teste do Script.\nDeseja continuar?"),
        .scriptExpired =
            QStringLiteral("Data de Validade do Script Expirada [%s].\nProcesso será encerrado."),
        .cannotOpenLog = QStringLiteral("Não foi possível abrir o arquivo de LOG!"),
        .runFinished = QStringLiteral("SQL Finalizado. Veja Arquivo de LOG - "),

        .databaseLabel = QStringLiteral("Base"),
        .dateLabel = QStringLiteral("Data"),
        .statementLabel = QStringLiteral("Comando:"),
        .errorLabel = QStringLiteral("Erro:"),

        .routineNotAvailable = QStringLiteral("Rotina %1 não disponível."),
        .notAnInteger = QStringLiteral("'%1' não é um valor inteiro válido"),
        .notADate = QStringLiteral("'%1' não é uma data válida"),
        .atStatementLine = QStringLiteral(" (comando da linha %1)"),
        .cannotWriteLog = QStringLiteral("Não foi possível gravar o arquivo de LOG: "),
        .limitRolledBack = QStringLiteral(
            "Foi realizado o rollback dos comandos executados desde MAXIMOREGISTROS=%1."),
        .runInterrupted = QStringLiteral("Execução interrompida pelo usuário."),
        .missingTerminator =
            QStringLiteral("O comando que começa na linha %1 não tem o ';' final."),
        .ledgerUnreadable =
            QStringLiteral("Não foi possível ler GER_SQL_EXECUTADO para continuar a atualização: "),
        .statementsNotRecorded = QStringLiteral(
            "%1 comando(s) executado(s) não puderam ser registrados em GER_SQL_EXECUTADO; o "
            "primeiro, na linha %2 (GUID: %3): %4"),
        .ledgerTooNarrow = QStringLiteral(
            "A coluna GUID_SQL de GER_SQL_EXECUTADO comporta %1 caracteres, menos que os %2 do "
            "GUID mais longo do script (linha %3): não é possível distinguir os comandos já "
            "executados dos pendentes, e a atualização não pode ser continuada."),
        .connectionLost = QStringLiteral("A conexão com o Banco de Dados foi perdida: "),
        .runLockHeld = QStringLiteral(
            "O Banco de Dados já está sendo atualizado por outra execução:\n%1, processo %2 (%3), "
            "desde %4.\nEsta execução não foi iniciada."),
        .runLockHeldUnnamed = QStringLiteral(
            "O Banco de Dados já está sendo atualizado por outra execução.\nEsta execução não foi "
            "iniciada."),
        .runLockUnavailable = QStringLiteral(
            "A execução continua sem a reserva do Banco de Dados (%1): não inicie outra execução "
            "neste banco até que esta termine."),
        .runLockNotOffered = QStringLiteral(
            "este sistema não oferece uma reserva que não grave nas tabelas do banco"),

        .connectionFailed = QStringLiteral("Erro tentando conectar com o Banco de Dados"),
        .connectionAttempts = QStringLiteral("Tentativas de conexão:"),
        .settingsFileIsFolder = QStringLiteral("\"%1\" é uma pasta, não um arquivo."),
        .settingsFileUnreadable = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2"),
        .settingsFileUndecodable =
            QStringLiteral("Não foi possível decodificar o arquivo \"%1\": %2."),
        .settingsFileIsUtf16 = QStringLiteral("está em UTF-16; salve-o como texto ANSI"),
        .settingsFileHasNulBytes = QStringLiteral("contém bytes nulos, não é um arquivo de texto"),
        .settingsFileNamesNoDatabase =
            QStringLiteral("O arquivo \"%1\" não informa o banco de dados (DATABASE=)."),
        .settingsFileTooLarge =
            QStringLiteral("O arquivo \"%1\" tem mais de 1 MiB; não é um arquivo de configuração."),
        .settingsFileNotRegular =
            QStringLiteral("\"%1\" não é um arquivo comum; não é um arquivo de configuração."),
    };
    // A function-local static: built on the first call, once even with concurrent callers, and
    // alive until the program exits.
    return texts;
}

// Numbers are written in full decimal. A limit of 100 with 250 affected rows gives "...
// configurado [100] menor que o número real de registros afetados [250] na execução. Foi realizado
// o rollback dos comandos."
QString limitExceededLine(qint64 limit, qint64 affected) {
    return QStringLiteral("Limite máximo de registros afetados configurado [") +
           QString::number(limit) + QStringLiteral("] menor ") +
           QStringLiteral("que o número real de registros afetados [") + QString::number(affected) +
           QStringLiteral("] na execução. ") +
           QStringLiteral("Foi realizado o rollback dos comandos.");
}

// Fixed text for a limit that could not be rolled back because the commit had already happened
// implicitly; it takes no values.
QString implicitCommitLine() {
    return QStringLiteral(
        "Limite máximo de registros afetados configurado, porém não foi possível realizar o "
        "rollback da transação, pois o commit foi realizado de forma implícita.");
}

// Eight entries joined by CR LF give seven breaks and no final one. Each empty entry becomes a
// blank line between paragraphs.
QString versionConfirmation212() {
    return QStringList{
        QStringLiteral("Assista ao tutorial <Novo Processo de Serviços Periódicos>, "
                       "disponibilizado com o pacote desta versão."),
        QString(),
        QStringLiteral("Após a execução do script, acesse o programa <Trelvanor.exe>."),
        QStringLiteral("O sistema estará bloqueado para uso até que a conversão seja concluída."),
        QString(),
        QStringLiteral("TODOS OS CLIENTES DEVEM EXECUTAR ESTE PROCESSO!"),
        QString(),
        QStringLiteral("Deseja continuar com a execução do script?"),
    }
        .join(QStringLiteral("\r\n"));
}

QString versionConfirmation301U02() {
    // Entries keep their leading and trailing blanks, so two of the lines begin with a space after
    // the break.
    return QStringList{
        QStringLiteral("Após a execução do script, deve ser executado o programa Skadmirel.exe."),
        QStringLiteral(" Esse processo poderá demorar alguns minutos. "),
        QStringLiteral(" O conversor foi disponibilizado juntamente com o pacote da versão. "),
        QStringLiteral("O sistema estará bloqueado para uso até que a conversão seja concluída."),
        QString(),
        QStringLiteral("Deseja continuar com a execução do script?"),
    }
        .join(QStringLiteral("\r\n"));
}

// Plain texts with nothing to fill, one for Oracle's data-file view and one for SQL Server's.
QString indexProbeFailedOracle() {
    return QStringLiteral("Erro ao realizar select na view DBA_DATA_FILES.");
}

QString indexProbeFailedSqlServer() {
    return QStringLiteral("Erro ao realizar select na tabela database_files.");
}

// Title of the window's confirmation dialog.
QString confirmationTitle() {
    return QStringLiteral("Confirmação");
}

// Qt reads '&' as marking the next letter as the button's keyboard shortcut; a literal ampersand
// would need "&&".
QString yesButton() {
    return QStringLiteral("&Sim");
}

QString noButton() {
    return QStringLiteral("&Não");
}

}  // namespace qv::texts
