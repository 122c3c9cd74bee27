#include "app/state/Principal.h"

namespace qv {

Principal::Principal(std::shared_ptr<db::BackendFactory> factory, UserInterface& ui)
    : SQLConnection(std::move(factory)), SQL(SQLConnection), SQL2(SQLConnection), SQLStoredProc1(SQLConnection),
      ui_(&ui) {}

}  // namespace qv
