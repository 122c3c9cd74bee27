#pragma once
// The interface language: the connection settings' defaults and the texts of the build's language.

#include <QString>

#include "app/engine/ApplicationState.h"

namespace qv::app {

// Captions of the window's controls; they start as the layout has them and stay so for a
// language other than 1 or 2.
struct Captions {
    QString window = QStringLiteral("Quorvane");
    QString descriptionLabel = QStringLiteral("Atualizando Banco de Dados");
    QString databaseLabel = QStringLiteral("lblBanco");
    QString versionLabel = QStringLiteral("lblVersao");
    QString runButton = QStringLiteral("Executar");
    QString closeButton = QStringLiteral("Fechar");
};

// Sets the connection settings' defaults and every message field and caption from the text
// catalogue; a language other than 1 or 2 leaves the messages empty and the captions as the
// layout has them.
void applyLanguage(ApplicationState& state, Captions& captions, Language language);

}  // namespace qv::app
