#include "core/texts/Languages.h"

namespace qv::texts {

const UserTexts& portugueseTexts() {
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

        .connectionFailed = QStringLiteral("Erro tentando conectar com o Banco de Dados"),
    };
    return texts;
}

QString limitExceededLine(qint64 limit, qint64 affected) {
    return QStringLiteral("Limite máximo de registros afetados configurado [") +
           QString::number(limit) + QStringLiteral("] menor ") +
           QStringLiteral("que o número real de registros afetados [") + QString::number(affected) +
           QStringLiteral("] na execução. ") +
           QStringLiteral("Foi realizado o rollback dos comandos.");
}

QString implicitCommitLine() {
    return QStringLiteral(
        "Limite máximo de registros afetados configurado, porém não foi possível realizar o "
        "rollback da transação, pois o commit foi realizado de forma implícita.");
}

}  // namespace qv::texts
