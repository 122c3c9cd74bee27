#include "runner/Messages.h"

namespace qv {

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
        default:
            return QStringLiteral("Rotina %1 não disponível.").arg(routine);
    }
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

QString formatMessage(const QString& format, const QStringList& args) {
    QString out;
    qsizetype next = 0;
    qsizetype from = 0;
    for (qsizetype at = format.indexOf(QStringLiteral("%s")); at >= 0 && next < args.size();
         at = format.indexOf(QStringLiteral("%s"), from)) {
        out += format.mid(from, at - from) + args.at(next++);
        from = at + 2;
    }
    return out + format.mid(from);
}

}  // namespace qv
