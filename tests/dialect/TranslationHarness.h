#pragma once
// A window state on a scripted server, and one call of TraduzComando with all its outputs.

#include <QString>
#include <memory>

#include "app/state/Principal.h"
#include "common/QtPrinters.h"
#include "core/Text.h"
#include "db/sql/ScriptedBackend.h"
#include "dialect/TraduzComando.h"

namespace qv::test {

using Outputs = Traducao;

class Translator {
  public:
    explicit Translator(int kind, bool brovikIndices = false)
        : factory(std::make_shared<db::ScriptedFactory>()), frm(factory, ui) {
        frm.BancoDados = kind;
        frm.bPvBrovikIndices = brovikIndices;
        frm.MostraErro = true;
        frm.SQLConnection.open();
    }

    Outputs run(const QString& comando) {
        TraduzComando(frm, comando, out);
        return out;
    }
    QString text(const QString& comando) { return run(comando).ComandoTraduzido; }

    // The catalog answers `query` (as sent: trimmed) with rows of one or more columns.
    void answer(const QString& query, const QStringList& columns, const QList<QVariantList>& rows) {
        server().answer(trim(query), columns, rows);
    }
    db::ScriptedServer& server() { return factory->server(); }
    QStringList sent() const { return factory->server().executed(); }

    std::shared_ptr<db::ScriptedFactory> factory;
    SilentUserInterface ui;
    Principal frm;
    Outputs out;
};

}  // namespace qv::test
