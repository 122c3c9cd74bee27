#include "app/engine/InterfaceLanguage.h"

#include "core/texts/UserTexts.h"

namespace qv::app {

namespace {

void setCaptions(Captions& captions, const texts::UserTexts& texts) {
    captions.labDescr = texts.updatingDatabase;
    captions.btnExecutar = texts.runButton;
    captions.btnFechar = texts.closeButton;
    captions.window = texts.windowTitle;
}

}  // namespace

void applyLanguage(ApplicationState& state, Captions& captions, int idioma) {
    state.settings = {};
    state.language = static_cast<Language>(idioma);
    state.texts = texts::userTexts(state.language);
    setCaptions(captions, state.texts);
}

}  // namespace qv::app
