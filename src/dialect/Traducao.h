#pragma once
// The outputs of one translation, gathered for callers that keep them together.

#include <QString>

namespace qv {

struct Traducao {
    QString Coluna;
    QString Tabela;
    bool AlteraNulo = false;
    bool PermiteNulo = false;
    bool NaoExecuta = false;
    QString TabelaReorg;
    QString ComandoTraduzido;
};

}  // namespace qv
