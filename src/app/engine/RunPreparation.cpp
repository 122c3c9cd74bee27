#include "app/engine/RunPreparation.h"

#include <QStringList>
#include <exception>
#include <optional>

#include "core/Error.h"
#include "core/texts/UserTexts.h"
#include "db/sql/Backend.h"
#include "runner/RunLog.h"

namespace qv::app {

namespace {

const QString kVersionQuery = QStringLiteral(" select VERSAO FROM GER_DBVERSAO ");
const QString kCrLf = QStringLiteral("\r\n");

void closeQuietly(db::DataSet& ds) {
    try {
        ds.close();
    } catch (const std::exception&) {
    }
}

// Asks `question` when the database stands exactly at `version`. A failing query or dialog
// is passed over in silence; only an answer other than Yes stops the run.
bool confirmaVersao(Principal& frm, const QString& version, const QString& question) {
    std::optional<Answer> answer;
    try {
        frm.SQL.close();
        frm.SQL.setCommandText(kVersionQuery);
        frm.SQL.open();
        if (frm.SQL.fieldByName(QStringLiteral("VERSAO")).asString() == version)
            answer = frm.ui().confirm(question, DefaultButton::Yes);
    } catch (const std::exception&) {
    }
    closeQuietly(frm.SQL);
    return !answer || *answer == Answer::Yes;
}

void sondaIndices(Principal& frm) {
    const IndexProbe probe = indexProbeFor(frm.session.kind);
    if (probe.commandText.isEmpty()) return;
    try {
        frm.SQL.close();
        frm.SQL.setCommandText(probe.commandText);
        frm.SQL.open();
        frm.bPvBrovikIndices = !frm.SQL.eof();
    } catch (const std::exception& e) {
        frm.bPvBrovikIndices = false;
        frm.ui().showError(probe.failureText + QLatin1Char('\n') + userMessage(e));
    }
}

}  // namespace

QString nomeLog(const QDateTime& when) {
    return logFileName(when);
}

QString confirmacaoVersao212() {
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
        .join(kCrLf);
}

QString confirmacaoVersao301U02() {
    return QStringList{
        QStringLiteral("Após a execução do script, deve ser executado o programa Skadmirel.exe."),
        QStringLiteral(" Esse processo poderá demorar alguns minutos. "),
        QStringLiteral(" O conversor foi disponibilizado juntamente com o pacote da versão. "),
        QStringLiteral("O sistema estará bloqueado para uso até que a conversão seja concluída."),
        QString(),
        QStringLiteral("Deseja continuar com a execução do script?"),
    }
        .join(kCrLf);
}

IndexProbe indexProbeFor(DatabaseKind kind) {
    if (kind == DatabaseKind::Oracle)
        return {QStringLiteral("select TABLESPACE_NAME  from DBA_DATA_FILES where TABLESPACE_NAME "
                               "= 'BROVIKINDICES'"),
                QStringLiteral("Erro ao realizar select na view DBA_DATA_FILES.")};
    if (kind == DatabaseKind::SqlServer)
        return {QStringLiteral(
                    "select name  from sys.database_files where upper(name) = 'BROVIKINDICES'"),
                QStringLiteral("Erro ao realizar select na tabela database_files.")};
    return {};
}

RunOptions runOptionsFrom(const Principal& frm) {
    RunOptions options;
    options.language = static_cast<Language>(frm.iPvIdioma);
    options.texts = texts::userTexts(options.language);
    options.databaseName = frm.BaseDados;
    options.logFileName = frm.sPvNomeLog;
    options.databaseVersion = frm.VersaoBancoAtual;
    options.oracleVersion = frm.dPvVersaoOracle;
    options.indexSpace = frm.bPvBrovikIndices;
    options.reportToleratedFailures = frm.bPvTiraTry;
    options.automatic = frm.ModoAutomatico;
    return options;
}

RunAttempt btnExecutarClick(Principal& frm, const Services& services) {
    frm.sPvNomeLog = nomeLog(services.now());
    if (!services.connect(frm)) return RunAttempt::stopped(PreparationStop::NotConnected);
    if (!confirmaVersao(frm, QStringLiteral("2.12"), confirmacaoVersao212()))
        return RunAttempt::stopped(PreparationStop::Declined);
    if (!confirmaVersao(frm, QStringLiteral("3.01U02"), confirmacaoVersao301U02()))
        return RunAttempt::stopped(PreparationStop::Declined);
    sondaIndices(frm);
    frm.StringComandos = services.commandList();
    // Until the window state holds the kind as a DatabaseKind of its own.
    frm.session.kind = static_cast<DatabaseKind>(frm.BancoDados);
    return RunAttempt::ran(
        services.runScript(frm.session, frm.StringComandos, runOptionsFrom(frm), frm.ui()));
}

}  // namespace qv::app
