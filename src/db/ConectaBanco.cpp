/*
 * Connects the Principal's database, falling back from a first-choice to a second-choice driver
 * library, then reads the database's version into the same Principal. ConectaBanco sets
 * DriverBanco and calls ConfiguraConexao, which itself tries twice. If that call raises,
 * ConectaBanco switches DriverBanco and calls it again, collecting every failed opening in one
 * list. That list feeds connectionFailureText for the single error dialog; on success
 * LeVersaoBanco queries GER_DBVERSAO through frm.SQL.
 */
#include "db/ConectaBanco.h"

#include <optional>

#include "db/sql/Backend.h"

namespace qv {

namespace {

// The driver libraries ConectaBanco tries per kind; DB2 keeps DriverBanco as it is.
struct DriverChoices {
    QString first, fallback;
};

// DB2 and any other kind get no choices, so DriverBanco keeps the value it had.
std::optional<DriverChoices> choicesFor(int kind) {
    if (kind == bdInterbase)
        return DriverChoices{QStringLiteral("dbexpida40.dll"), QStringLiteral("dbxfb.dll")};
    if (kind == bdOracle)
        return DriverChoices{QStringLiteral("dbexpoda40.dll"), QStringLiteral("dbxora.dll")};
    if (kind == bdSQLServer)
        return DriverChoices{QStringLiteral("dbexpsda40.dll"), QStringLiteral("dbxmss.dll")};
    return std::nullopt;
}

// Relies on fieldByName raising db::DbError for an absent column; any other exception passes
// through.
bool hasColumn(const db::DataSet& ds, const QString& name) {
    try {
        ds.fieldByName(name);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

// Any idioma other than 1 and 2 gets the English heading.
QString attemptsHeading(int idioma) {
    if (idioma == 1) return QStringLiteral("Tentativas de conexão:");
    if (idioma == 2) return QStringLiteral("Intentos de conexión:");
    return QStringLiteral("Connection attempts:");
}

// "1", or "2-4" for a run of attempts that failed alike.
QString attemptNumbers(qsizetype first, qsizetype last) {
    return first == last ? QString::number(first + 1)
                         : QStringLiteral("%1-%2").arg(first + 1).arg(last + 1);
}

bool sameFailure(const ConnectionAttempt& a, const ConnectionAttempt& b) {
    return a.driver == b.driver && a.message == b.message;
}

}  // namespace

QString connectionFailureText(const Principal& frm, const QString& lastMessage,
                              const QList<ConnectionAttempt>& attempts) {
    QString text = frm.sPvMsgErroBD + QChar('\n') + lastMessage;
    if (attempts.isEmpty()) return text;
    text += QStringLiteral("\n\n") + attemptsHeading(frm.iPvIdioma);
    // Groups consecutive identical attempts only: drivers A, A, B, A give "1-2", "3" and "4", and
    // each line carries its group's first message.
    for (qsizetype first = 0; first < attempts.size();) {
        qsizetype last = first;
        while (last + 1 < attempts.size() && sameFailure(attempts.at(last + 1), attempts.at(first)))
            ++last;
        QString message = attempts.at(first).message;  // its further lines indented under it
        text += QStringLiteral("\n%1. %2: %3")
                    .arg(attemptNumbers(first, last), attempts.at(first).driver,
                         message.replace(QChar('\n'), QStringLiteral("\n   ")));
        first = last + 1;
    }
    return text;
}

// failed is shared by both ConfiguraConexao calls, so attempt numbers keep counting across the
// driver switch. For DB2, ConfiguraConexao drops its failure and returns, so this still returns
// true and LeVersaoBanco meets a closed connection.
bool ConectaBanco(Principal& frm) {
    const std::optional<DriverChoices> choices = choicesFor(frm.BancoDados);
    if (choices) frm.DriverBanco = choices->first;
    QList<ConnectionAttempt> failed;
    try {
        ConfiguraConexao(frm, &failed);
    } catch (const std::exception&) {
        if (choices) frm.DriverBanco = choices->fallback;
        try {
            ConfiguraConexao(frm, &failed);
        } catch (const std::exception& e) {
            frm.ui().showError(connectionFailureText(frm, db::errorMessage(e), failed));
            return false;
        }
    }
    LeVersaoBanco(frm);
    return true;
}

void LeVersaoBanco(Principal& frm) {
    try {
        frm.SQL.close();
        frm.SQL.setCommandText(QStringLiteral(" select * FROM GER_DBVERSAO "));
        frm.SQL.open();
        frm.VersaoBancoAtual = frm.SQL.fieldByName(QStringLiteral("VERSAO")).asString();
        // The release sits under one of two column names; RELEASE wins when it is present.
        const QString release = hasColumn(frm.SQL, QStringLiteral("RELEASE"))
                                    ? QStringLiteral("RELEASE")
                                    : QStringLiteral("RELEASE_BANCO");
        frm.sPvReleaseAtual = QString::number(frm.SQL.fieldByName(release).asInteger());
        if (frm.BancoDados == bdOracle) {
            frm.SQL.close();
            frm.SQL.setCommandText(
                QStringLiteral(" select substr(VERSION,1,2) VERSAO from v$instance "));
            frm.SQL.open();
            frm.dPvVersaoOracle = frm.SQL.fieldByName(QStringLiteral("VERSAO")).asFloat();
        } else {
            frm.dPvVersaoOracle = 0;
        }
        frm.SQL.close();
    } catch (const std::exception&) {
        // Best effort: a database without the table still connects.
    }
}

}  // namespace qv
