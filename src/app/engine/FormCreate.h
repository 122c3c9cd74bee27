#pragma once
// Creation of the main window: defaults and the interface texts of the build's language.

#include <QString>

#include "app/state/Principal.h"

namespace qv::app {

// Captions of the window's controls; they start as the layout has them and stay so for a
// language other than 1 or 2.
struct Captions {
    QString window = QStringLiteral("Quorvane");
    QString labDescr = QStringLiteral("Atualizando Banco de Dados");
    QString lblBanco = QStringLiteral("lblBanco");
    QString lblVersao = QStringLiteral("lblVersao");
    QString btnExecutar = QStringLiteral("Executar");
    QString btnFechar = QStringLiteral("Fechar");
};

// Sets the connection settings' defaults and, for language 1 or 2, every message field and caption.
void FormCreate(Principal& frm, Captions& captions, int idioma);

}  // namespace qv::app
