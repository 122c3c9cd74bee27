/*
 * Builds the runner's user-facing texts in Portuguese and Spanish, chosen by idioma, where 2 means
 * Spanish. The test-version and expiry texts exist only for idioma 1 and 2; the others fall back
 * to Portuguese, and the limit-exceeded and implicit-commit lines are Portuguese only.
 * msgErroExecucao picks a wording by the exception's dynamic type. formatMessage fills the %s
 * placeholders that the expiry text carries instead of Qt's %1.
 */
#include "runner/Messages.h"

#include "core/Text.h"
#include "runner/LocalDates.h"
#include "runner/RunLog.h"
#include "runner/RunState.h"

namespace qv {

// Only idioma 1 and 2 have a text; any other value yields an empty string.
QString msgVersaoTeste(int idioma) {
    switch (idioma) {
        case 1:
            return QStringLiteral("Esta é uma versão de teste do Script.\nDeseja continuar?");
        case 2:
            return QStringLiteral("Esta es una versión de prueba del Script.\n¿Desea continuar?");
        default:
            return {};
    }
}

QString msgDataValidade(int idioma) {
    switch (idioma) {
        case 1:
            // The placeholder is %s rather than %1, so formatMessage fills it, not QString::arg.
            return QStringLiteral(
                "Data de Validade do Script Expirada [%s].\nProcesso será encerrado.");
        case 2:
            return QStringLiteral(
                "Fecha de Validez del Script Expirada [%s].\nProceso será cerrado.");
        default:
            return {};
    }
}

QString msgRotinaIndisponivel(int idioma, const QString& routine) {
    switch (idioma) {
        case 2:
            return QStringLiteral("Rutina %1 no disponible.").arg(routine);
        // Unlike the two texts above, every idioma but 2 gets Portuguese.
        default:
            return QStringLiteral("Rotina %1 não disponível.").arg(routine);
    }
}

namespace {

QString naLinha(int idioma, int linha) {
    return idioma == 2 ? QStringLiteral(" (comando de la línea %1)").arg(linha)
                       : QStringLiteral(" (comando da linha %1)").arg(linha);
}

}  // namespace

QString msgErroExecucao(int idioma, const std::exception& e, int linha) {
    const bool es = idioma == 2;
    // Integer and date conversion errors name the offending text and the statement line; a log
    // write failure adds the log's own message with no line.
    if (const auto* c = dynamic_cast<const ConversionError*>(&e))
        return (es ? QStringLiteral("'%1' no es un valor entero válido")
                   : QStringLiteral("'%1' não é um valor inteiro válido"))
                   .arg(c->text()) +
               naLinha(idioma, linha);
    if (const auto* d = dynamic_cast<const DateConversionError*>(&e))
        return (es ? QStringLiteral("'%1' no es una fecha válida")
                   : QStringLiteral("'%1' não é uma data válida"))
                   .arg(d->text()) +
               naLinha(idioma, linha);
    if (const auto* l = dynamic_cast<const LogError*>(&e))
        return (es ? QStringLiteral("No fue posible escribir el fichero de LOG: ")
                   : QStringLiteral("Não foi possível gravar o arquivo de LOG: ")) +
               l->message();
    // Any other exception keeps errorMessage's text, with no line appended.
    return errorMessage(e);
}

QString limitExceededLine(qint64 limit, qint64 affected) {
    // Example: limit 100 and 150 affected rows give "...configurado [100] menor que o número real
    // de registros afetados [150] na execução. Foi realizado o rollback dos comandos."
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

QString limitRollbackLine(int idioma, qint64 limit) {
    return (idioma == 2 ? QStringLiteral("Se realizó el rollback de los comandos ejecutados desde "
                                         "MAXIMOREGISTROS=%1.")
                        : QStringLiteral("Foi realizado o rollback dos comandos executados desde "
                                         "MAXIMOREGISTROS=%1."))
        .arg(limit);
}

QString msgExecucaoInterrompida(int idioma) {
    return idioma == 2 ? QStringLiteral("Ejecución interrumpida por el usuario.")
                       : QStringLiteral("Execução interrompida pelo usuário.");
}

QString formatMessage(const QString& format, const QStringList& args) {
    QString out;
    qsizetype next = 0;
    qsizetype from = 0;
    // The loop stops when either placeholders or arguments run out: "[%s] e %s" with the single
    // argument "01/02/25" gives "[01/02/25] e %s", and surplus arguments are dropped.
    for (qsizetype at = format.indexOf(QStringLiteral("%s")); at >= 0 && next < args.size();
         at = format.indexOf(QStringLiteral("%s"), from)) {
        out += format.mid(from, at - from) + args.at(next++);
        // The search resumes in the format, not in the output, so an argument that itself contains
        // %s is never filled.
        from = at + 2;
    }
    return out + format.mid(from);
}

}  // namespace qv
