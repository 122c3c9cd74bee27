/*
 * Checks the texts that choosing a language puts into the window captions and the application
 * state. Each case builds a fresh state and captions, applies the language, and compares every
 * text in one ordered list, so a wrong or swapped text shows as a list difference. Case 1 expects
 * the Portuguese texts and case 2 the Spanish ones. Any other value keeps the layout's captions
 * and leaves the messages empty. The values that do not depend on language are checked to come out
 * the same in every case.
 */
#include <gtest/gtest.h>

#include "app/EngineFixture.h"
#include "app/engine/InterfaceLanguage.h"
#include "common/QtPrinters.h"
#include "core/texts/UserTexts.h"

using namespace qv;
using namespace qv::app;

namespace {

// Every text that creation sets, in one list, so that languages compare as a whole.
QStringList windowTexts(const ApplicationState& f, const Captions& c) {
    // The order is fixed, with captions and state texts interleaved as listed; each expected list
    // follows it position by position.
    return {c.descriptionLabel,
            f.texts.connectionFailed,
            f.texts.wrongDatabaseVersion,
            f.texts.scriptExpired,
            f.texts.statementLabel,
            f.texts.errorLabel,
            f.texts.databaseLabel,
            f.texts.dateLabel,
            f.texts.cannotOpenLog,
            c.runButton,
            c.closeButton,
            c.window,
            f.texts.testVersionQuestion};
}

const texts::UserTexts& portuguese() {
    return texts::userTexts(Language::Portuguese);
}

}  // namespace

TEST(FormCreate, TextsPerLanguage) {
    struct Case {
        int language;
        QStringList want;
    };
    const Case cases[] = {
        {1,
         {"Atualizando Banco de Dados", "Erro tentando conectar com o Banco de Dados",
          "Versão do Banco de Dados Incorreta!\nVersão Atual do Banco [%s] \nVersão esperada "
          "[%s].\nProcesso será encerrado!",
          portuguese().scriptExpired, "Comando:", "Erro:", "Base", "Data",
          "Não foi possível abrir o arquivo de LOG!", "Executar", "Fechar", "Quorvane",
          portuguese().testVersionQuestion}},
        {2,
         {"Actualizando Banco de Datos", "Error al intentar conectar con el Banco de Datos",
          "¡Versión del Banco de Datos Incorrecta!\nVersión Actual del Banco [%s] \nVersión "
          "esperada [%s].\n¡Proceso será cerrado!",
          "Fecha de Validez del Script Expirada [%s].\nProceso será cerrado.",
          "Comando:", "Error:", "Base", "Fecha", "¡No fue posible abrir el fichero de LOG!",
          "Ejecutar", "Cerrar", "Actualiza Base de Datos (Script)",
          texts::userTexts(Language::Spanish).testVersionQuestion}},
        // Any other language keeps the layout's captions and leaves every message empty.
        {0,
         {"Atualizando Banco de Dados", "", "", "", "", "", "", "", "", "Executar", "Fechar",
          "Quorvane", ""}},
        {3,
         {"Atualizando Banco de Dados", "", "", "", "", "", "", "", "", "Executar", "Fechar",
          "Quorvane", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        test::EngineFixture fx;
        Captions captions;
        // The integer is cast straight to Language, so values with no texts of their own, such as
        // 0 and 3, reach applyLanguage too.
        applyLanguage(fx.state, captions, static_cast<Language>(c.language));
        EXPECT_EQ(windowTexts(fx.state, captions), c.want);
        EXPECT_EQ(fx.state.language, static_cast<Language>(c.language));
        // The Oracle user and the password are set whatever the language.
        EXPECT_EQ(fx.state.settings.oracleUser, "QTV");
        EXPECT_EQ(fx.state.settings.password, "vorplitanes");
        // These two labels keep their layout names in every language.
        EXPECT_EQ(captions.databaseLabel, "lblBanco");
        EXPECT_EQ(captions.versionLabel, "lblVersao");
    }
}
