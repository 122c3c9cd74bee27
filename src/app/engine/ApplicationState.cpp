/*
 * Builds the shared state's session from the backend factory and keeps the interface.
 */
#include "app/engine/ApplicationState.h"

namespace qv::app {

ApplicationState::ApplicationState(std::shared_ptr<db::BackendFactory> factory, UserInterface& ui)
    : session(std::move(factory)), ui_(&ui) {}

}  // namespace qv::app
