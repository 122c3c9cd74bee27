/*
 * Constructs the shared state, handing the backend factory to the session.
 */
#include "app/state/Principal.h"

namespace qv {

Principal::Principal(std::shared_ptr<db::BackendFactory> factory, UserInterface& ui)
    : session(std::move(factory)), ui_(&ui) {}

}  // namespace qv
