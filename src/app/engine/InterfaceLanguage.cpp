/*
 * Switches the interface language: resets the settings, takes that language's texts into the state
 * and copies four of them to the captions.
 */
#include "app/engine/InterfaceLanguage.h"

#include "core/texts/UserTexts.h"

namespace qv::app {

namespace {

void setCaptions(Captions& captions, const texts::UserTexts& texts) {
    captions.descriptionLabel = texts.updatingDatabase;
    captions.runButton = texts.runButton;
    captions.closeButton = texts.closeButton;
    captions.window = texts.windowTitle;
}

}  // namespace

void applyLanguage(ApplicationState& state, Captions& captions, Language language) {
    // Settings go back to their defaults, so any read earlier are lost.
    state.settings = {};
    state.language = language;
    state.texts = texts::userTexts(state.language);
    setCaptions(captions, state.texts);
}

}  // namespace qv::app
