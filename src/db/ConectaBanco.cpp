#include "db/ConectaBanco.h"

#include <optional>

#include "db/sql/Backend.h"

namespace qv {

namespace {

// The driver libraries ConectaBanco tries per kind; DB2 keeps DriverBanco as it is.
struct DriverChoices {
    QString first, fallback;
};

std::optional<DriverChoices> choicesFor(int kind) {
    if (kind == bdInterbase)
        return DriverChoices{QStringLiteral("dbexpida40.dll"), QStringLiteral("dbxfb.dll")};
    if (kind == bdOracle)
        return DriverChoices{QStringLiteral("dbexpoda40.dll"), QStringLiteral("dbxora.dll")};
    if (kind == bdSQLServer)
        return DriverChoices{QStringLiteral("dbexpsda40.dll"), QStringLiteral("dbxmss.dll")};
    return std::nullopt;
}

QString messageOf(const std::exception& e) {
    if (const auto* db = dynamic_cast<const db::DbError*>(&e)) return db->message();
    return QString::fromUtf8(e.what());
}

bool hasColumn(const db::DataSet& ds, const QString& name) {
    try {
        ds.fieldByName(name);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

}  // namespace

bool ConectaBanco(Principal& frm) {
    const std::optional<DriverChoices> choices = choicesFor(frm.BancoDados);
    if (choices) frm.DriverBanco = choices->first;
    try {
        ConfiguraConexao(frm);
    } catch (const std::exception&) {
        if (choices) frm.DriverBanco = choices->fallback;
        try {
            ConfiguraConexao(frm);
        } catch (const std::exception& e) {
            frm.ui().showError(frm.sPvMsgErroBD + QChar('\n') + messageOf(e));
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
