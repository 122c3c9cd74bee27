#pragma once
// Rewrites one Oracle-dialect statement of the update script for the connected system and
// tells the runner what else to do with it (skip it, set a column's null flag, reorganise a
// table). Catalog look-ups go through frm.SQL2; their failures leave as qv::db::DbError, and
// a NUMERIC precision that is not a number as qv::ConversionError.

#include <QString>

#include "app/state/Principal.h"
#include "dialect/Traducao.h"

namespace qv {

void TraduzComando(qv::Principal& frm, const QString& Comando, QString& Coluna, QString& Tabela,
                   bool& AlteraNulo, bool& PermiteNulo, bool& NaoExecuta, QString& TabelaReorg,
                   QString& ComandoTraduzido);

// The same, with the outputs gathered in one value.
inline void TraduzComando(qv::Principal& frm, const QString& Comando, Traducao& t) {
    TraduzComando(frm, Comando, t.Coluna, t.Tabela, t.AlteraNulo, t.PermiteNulo, t.NaoExecuta,
                  t.TabelaReorg, t.ComandoTraduzido);
}

}  // namespace qv
